/*
 * Turns a Draw2D list into GL draws on top of what the framebuffer already holds. init builds one
 * shader pair twice, with and without texturing, plus three sets of vertex array, vertex buffer
 * and index buffer; it must succeed before the first render. render moves to the next set, uploads
 * the whole list into it and walks the batches in list order, so later batches cover earlier ones.
 * After drawing, scissor, blending, depth test and culling are all off.
 */
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {
// Canvas y runs down and clip space y runs up, hence the flipped sign: on an 800 x 600 canvas, (0,
// 0) lands at (-1, 1) and (800, 600) at (1, -1).
const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aHole;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
flat out float vHole;
void main() {
  vUv = aUv;
  vColor = aColor;
  vHole = aHole;
  gl_Position = vec4(aPos.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPos.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";
// A hole below -1.5 leaves the colour flat, -1 gives a full disc and 0.5 a ring with its inner
// edge at half the radius. A full disc needs a negative hole, since 0 would halve the alpha at the
// centre.
const char* kFs = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vHole;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = vColor * texture(uTex, vUv);
#else
  fragColor = vColor;
  // A disc or ring: uv is the offset from the centre in radii; both edges fade over one device pixel. vHole
  // is flat, so every pixel of a triangle (and of each 2 x 2 block the derivatives read) takes the same way
  // here, and the large flat shapes (bars, panels, vignettes) skip the work.
  if (vHole > -1.5) {
    float d = length(vUv);
    float pixel = max(length(vec2(dFdx(d), dFdy(d))), 1e-6);
    fragColor.a *= clamp((1.0 - d) / pixel + 0.5, 0.0, 1.0) * clamp((d - vHole) / pixel + 0.5, 0.0, 1.0);
  }
#endif
}
)";
}  // namespace

// Each glGen call in init fills a whole array, so the first name speaks for all three. Without a
// completed init the names are zero and no buffer or vertex array call needs a context.
Renderer2D::~Renderer2D() {
  if (vao_[0]) glDeleteVertexArrays(kRing, vao_);
  if (vbo_[0]) glDeleteBuffers(kRing, vbo_);
  if (ibo_[0]) glDeleteBuffers(kRing, ibo_);
}

bool Renderer2D::init(std::string& error) {
  // Plain-colour shapes (most of the HUD's pixels) skip the texture fetch.
  if (!program_.build(kVs, kFs, error, "#define TEXTURED\n")) return false;
  if (!plainProgram_.build(kVs, kFs, error)) return false;
  glGenVertexArrays(kRing, vao_);
  glGenBuffers(kRing, vbo_);
  glGenBuffers(kRing, ibo_);
  for (int i = 0; i < kRing; ++i) {
    glBindVertexArray(vao_[i]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[i]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_[i]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, hole)));
  }
  glBindVertexArray(0);
  program_.use();
  glUniform1i(program_.uniform("uTex"), 0);
  return true;
}

void Renderer2D::render(const Draw2D& list, float canvasWidth, float canvasHeight, int width, int height,
                        GlTextureCache& textures) {
  drawCalls_ = 0;
  if (list.indices().empty() || canvasWidth <= 0 || canvasHeight <= 0 || width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Source alpha is added at full weight so that coverage builds up: 0.5 over an opaque 1 stays 1,
  // where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // program_ comes last and stays bound, as current assumes below.
  for (const GlProgram* p : {&plainProgram_, &program_}) {
    p->use();
    glUniform2f(p->uniform("uCanvas"), canvasWidth, canvasHeight);
  }
  const GlProgram* current = &program_;
  slot_ = (slot_ + 1) % kRing;
  glBindVertexArray(vao_[slot_]);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_[slot_]);
  auto upload = [](GLenum target, size_t bytes, const void* data, size_t& capacity) {
    // Storage at least doubles when it grows and is never shrunk: with 1000 bytes held, a need of
    // 1200 gives 2000 and a need of 5000 gives 5000.
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
      glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
  };
  upload(GL_ARRAY_BUFFER, list.vertices().size() * sizeof(Vertex2D), list.vertices().data(), vboCapacity_[slot_]);
  upload(GL_ELEMENT_ARRAY_BUFFER, list.indices().size() * sizeof(uint32_t), list.indices().data(),
         iboCapacity_[slot_]);
  glActiveTexture(GL_TEXTURE0);
  const float sx = float(width) / canvasWidth, sy = float(height) / canvasHeight;
  for (const Batch2D& b : list.batches()) {
    if (b.indexCount == 0) continue;
    if (b.clipped) {
      // Canvas y runs down, GL's window y runs up.
      int x0 = int(std::floor(b.clip.x * sx)), x1 = int(std::ceil((b.clip.x + b.clip.w) * sx));
      // At height 600 and scale 1, a clip at y 10 of height 20 becomes rows 570 to 590. Rounding
      // outwards keeps partly covered pixels.
      int y0 = int(std::floor(float(height) - (b.clip.y + b.clip.h) * sy));
      int y1 = int(std::ceil(float(height) - b.clip.y * sy));
      if (x1 <= x0 || y1 <= y0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const GlProgram* wanted = b.texture ? &program_ : &plainProgram_;
    if (wanted != current) {
      wanted->use();
      current = wanted;
    }
    if (b.texture) glBindTexture(GL_TEXTURE_2D, textures.get(b.texture, GlTextureCache::Use::Ui));
    glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace pd
