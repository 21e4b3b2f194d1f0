/*
 * Draws a frame of queued mesh instances in three steps: opaque batches, then the sky in the
 * pixels left open, then translucent batches blended on top. Callers upload meshes with addMesh or
 * primitiveMesh and queue them with draw; render has the queue culled and batched, copies all its
 * instances into one buffer of a small ring and points each batch's attributes at its share. init
 * must come before any upload, because new meshes refer to the instance buffer it makes. Where a
 * plain ground fills the bottom of the screen unfogged, the clear colour stands in for it and the
 * ground is scissored to the rows above.
 */
#include "engine/render/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/SkyArea.h"

namespace pd {

namespace {

// Locations 3 to 7 advance per instance (the four matrix columns and the colour), the others per
// vertex. An instance alpha of 2.4 therefore means glowing at opacity 0.4, while 0.4 means
// ordinary lighting at the same opacity. The ambient term runs from 0.6 on a face looking down to
// 1 on one looking up. The floor under s2 keeps an axis scaled to zero from dividing by zero.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float aShade;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLit;
out vec3 vWorld;
out float vAlpha;
out vec2 vUv;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  mat3 m = mat3(model);
  // For rotation times scale, dividing by the squared axis scales gives the inverse-transpose.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
  // Faces are flat and the light is directional, so lighting per vertex equals lighting per pixel.
  float diffuse = max(dot(n, uToLight), 0.0);
  float sky = 0.8 + 0.2 * n.y;
  // An alpha above 2 marks a glowing instance: its own colour, no light or shade, 2 + its opacity.
  bool glow = iColor.a > 1.5;
  vLit = glow ? iColor.rgb : iColor.rgb * aShade * (uAmbient * sky + uLightColor * diffuse);
  vAlpha = glow ? iColor.a - 2.0 : iColor.a;
  vWorld = world.xyz;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// With linear fog from 50 to 150, uFog is (50, 0.01) and a pixel 100 away is half fogged. With a
// density of 0.01, uFog.x is 0.0001 and the same pixel is about 0.63 fogged. Fog changes the
// colour and leaves alpha alone, so a translucent surface keeps its opacity, and glowing instances
// are fogged like the rest.
const char* kMeshFs = R"(
in vec3 vLit;
in vec3 vWorld;
in float vAlpha;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec3 uEye;
uniform vec2 uFog;  // linear: the start and 1 / (end - start); exponential: the density squared
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 t = texture(uTex, vUv);
#else
  const vec4 t = vec4(1.0);
#endif
  // Fog per pixel: large faces (a ground slab, a long wall) would fog wrongly between far-off corners. Each
  // fog mode is its own program, so no pixel tests the mode.
#if defined(FOG_LINEAR)
  float f = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
#elif defined(FOG_EXPONENTIAL)
  vec3 v = vWorld - uEye;
  float f = 1.0 - exp(-uFog.x * dot(v, v));
#else
  const float f = 0.0;
#endif
  fragColor = vec4(mix(vLit * t.rgb, uFogColor, f), vAlpha * t.a);
}
)";

// The sky covers every open pixel, so its per-pixel work is kept small: the view ray is linear across the
// screen and comes from the vertex stage, the gradient takes no power and the sun's sharp powers are taken by
// repeated squaring.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec2 uCorners[8];  // the polygon where the sky can show, as a fan
out vec3 vRay;
void main() {
  vec2 p = uCorners[gl_VertexID];
  // The far-plane point in homogeneous form; its w is the same all over the screen, so the ray from the
  // eye (scaled by w, sign kept) interpolates linearly.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = (far.xyz - uEye * far.w) * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both gradients start from uHorizon at dir.y = 0, so there is no seam there. The sun's powers
// come from adding exponents, 512 + 64 + 16 + 8 = 600 and 8 + 4 = 12, and need uToLight at unit
// length.
const char* kSkyFs = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  // Up to the zenith the colour follows the height to the power 0.6, here as q (0.618 + 0.618 q - 0.240 q^2)
  // with q its square root (within 0.005 of the power everywhere): a square root is far cheaper than a power.
  // Below the horizon the haze holds for a while, so the edge of a finite ground melts into it.
  float q = sqrt(max(dir.y, 0.0));
  vec3 up = mix(uHorizon, uZenith, q * (0.618 + q * (0.618 - 0.240 * q)));
  vec3 down = mix(uHorizon, uGround, smoothstep(0.0, 0.6, -dir.y));
  vec3 c = dir.y >= 0.0 ? up : down;
  float s = max(dot(dir, uToLight), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
  float disc = s512 * s64 * s16 * s8;  // s to the 600th: the sun's disc
  float glow = s8 * s4;                // s to the 12th: the haze round it
  c += uLightColor * (disc * 0.9 + glow * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// What the mesh program gives an up-facing face of full shade, unfogged (its vertex stage, for a normal
// of +y: the sky term is 1 and the diffuse term the light's height).
glm::vec3 litFacingUp(const glm::vec3& color, const Environment& env) {
  // This has to stay in step with the mesh vertex shader and with the fallback to a light straight
  // down in drawBatches. If they differ, a visible edge appears where the cleared rows meet the
  // drawn ground.
  const glm::vec3 dir = glm::length(env.lightDirection) > 0 ? glm::normalize(env.lightDirection) : glm::vec3(0, -1, 0);
  const float diffuse = std::max(-dir.y, 0.0f);
  return color * (env.ambientColor + env.lightColor * env.lightIntensity * diffuse);
}

// Works on the vertex array and GL_ARRAY_BUFFER bound at the time, so both must be bound first.
// Moving the pointers to the batch's first instance takes the place of a base-instance draw. The
// 16-byte steps require the model matrix to sit at the start of InstanceData, column by column.
void setInstancePointers(size_t firstInstance) {
  const GLsizei stride = sizeof(InstanceData);
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + i * 16));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
}

}  // namespace

// A renderer that never ran init and holds no meshes deletes nothing here, so it can be destroyed
// without a GL context.
Renderer3D::~Renderer3D() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (GLuint& b : instanceBuffers_)
    if (b) glDeleteBuffers(1, &b);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool Renderer3D::init(std::string& error) {
  // Untextured surfaces skip the texture fetch, the dearest part of a pixel on a software renderer.
  const char* fogDefines[kFogModes] = {"", "#define FOG_LINEAR\n", "#define FOG_EXPONENTIAL\n"};
  for (int fog = 0; fog < kFogModes; ++fog) {
    const std::string textured = std::string(fogDefines[fog]) + "#define TEXTURED\n";
    // The second index is 1 for textured and 0 for untextured; drawBatches relies on the same
    // layout.
    if (!meshPrograms_[fog][1].build(kMeshVs, kMeshFs, error, textured.c_str())) return false;
    if (!meshPrograms_[fog][0].build(kMeshVs, kMeshFs, error, fogDefines[fog])) return false;
    meshPrograms_[fog][1].use();
    glUniform1i(meshPrograms_[fog][1].uniform("uTex"), 0);
  }
  if (!skyProgram_.build(kSkyVs, kSkyFs, error)) return false;
  glGenBuffers(kRing, instanceBuffers_);
  // addMesh points a new mesh's instance attributes at this buffer, so it needs a name before the
  // first frame. Its storage is allocated later, by render.
  instanceBuffer_ = instanceBuffers_[0];
  // The sky has no vertex attributes, as its corners come from a uniform array indexed by
  // gl_VertexID, but a core profile still wants a vertex array bound to draw.
  glGenVertexArrays(1, &skyVao_);
  return true;
}

uint32_t Renderer3D::addMesh(const MeshData& data) {
  Mesh m;
  m.indexCount = GLsizei(data.indices.size());
  m.radius = data.boundingRadius();
  data.bounds(m.lo, m.hi);
  glGenVertexArrays(1, &m.vao);
  // Bound before the buffers so that the attribute layout and the index buffer are recorded in
  // this vertex array.
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex3D)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3D), reinterpret_cast<const void*>(offsetof(Vertex3D, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3D),
                        reinterpret_cast<const void*>(offsetof(Vertex3D, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex3D), reinterpret_cast<const void*>(offsetof(Vertex3D, uv)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex3D),
                        reinterpret_cast<const void*>(offsetof(Vertex3D, shade)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint i = 3; i <= 7; ++i) {
    glEnableVertexAttribArray(i);
    // A divisor of 1 steps these attributes once per instance instead of once per vertex.
    glVertexAttribDivisor(i, 1);
  }
  // Only a valid starting state: drawBatches sets the pointers again before each draw, since both
  // the buffer and the first instance change.
  setInstancePointers(0);
  glBindVertexArray(0);
  uint32_t id = nextMesh_++;
  meshes_[id] = m;
  return id;
}

void Renderer3D::removeMesh(uint32_t id) {
  auto it = meshes_.find(id);
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  meshes_.erase(it);
  // Forgets the primitive key too, so that primitiveMesh builds the shape anew instead of
  // returning a dead id. Draws already queued with the id are skipped in drawBatches.
  for (auto p = primitives_.begin(); p != primitives_.end();) p = p->second == id ? primitives_.erase(p) : std::next(p);
}

uint32_t Renderer3D::primitiveMesh(PrimitiveKind kind, float capsuleHeight, bool distant) {
  bool round = kind == PrimitiveKind::Sphere || kind == PrimitiveKind::Capsule || kind == PrimitiveKind::Cylinder;
  // The key holds the kind from bit 16, the distant flag in bit 24 and a capsule's height in
  // twentieths in the low 16 bits. The flag is dropped for flat shapes, so a distant box shares
  // the near one's mesh.
  int key = (int(kind) << 16) | (distant && round ? 1 << 24 : 0);
  if (kind == PrimitiveKind::Capsule) {
    // The clamp keeps the height part within 20 to 1000, clear of the kind bits, and a NaN or
    // infinite height becomes 2. A height of 2.03 gives 41, which is a capsule of 2.05. The mesh
    // is built from that rounded value, so it doesn't depend on which caller asked first.
    capsuleHeight = std::isfinite(capsuleHeight) ? std::clamp(capsuleHeight, 1.0f, 50.0f) : 2.0f;
    key |= int(std::lround(capsuleHeight * 20.0f));
  }
  if (auto it = primitives_.find(key); it != primitives_.end()) return it->second;
  MeshData data;
  if (distant && round) {  // far away and under fog, six sides read the same as ten at a third of the vertices
    data = kind == PrimitiveKind::Sphere ? Primitives::sphere(6, 4)
         : kind == PrimitiveKind::Cylinder ? Primitives::cylinder(6)
         : Primitives::capsule(float(key & 0xFFFF) / 20.0f, 6, 1);
  } else {
    data = kind == PrimitiveKind::Capsule ? Primitives::capsule(float(key & 0xFFFF) / 20.0f) : Primitives::make(kind);
  }
  uint32_t id = addMesh(data);
  primitives_[key] = id;
  return id;
}

float Renderer3D::meshRadius(uint32_t id) const {
  auto it = meshes_.find(id);
  return it == meshes_.end() ? 0.0f : it->second.radius;
}

void Renderer3D::draw(uint32_t mesh, const glm::mat4& model, const glm::vec4& color, ImagePtr texture) {
  auto it = meshes_.find(mesh);
  if (it == meshes_.end()) return;
  // The lowest world height of the mesh's box under the transform.
  const Mesh& m = it->second;
  float bottom = model[3].y;
  // Taking the lower product on each axis finds the lowest corner without transforming all eight.
  // An upright box from -0.5 to 0.5, stretched 4 times in y and placed at height 10, gives 10 - 2
  // = 8.
  for (int k = 0; k < 3; ++k) bottom += std::min(model[k].y * m.lo[k], model[k].y * m.hi[k]);
  queue_.add(mesh, m.radius, model, color, std::move(texture), bottom);
}

void Renderer3D::renderEmpty(const Environment& env, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Drops draws queued for a frame without a camera, so they don't pile up into the next one.
  queue_.clear();
  stats_ = {};
}

void Renderer3D::render(const CameraView& camera, const Environment& env, int width, int height) {
  float aspect = height > 0 ? float(width) / float(height) : 1.0f;
  glm::mat4 viewProj = camera.projection(aspect) * camera.view();
  // Looking the ids up every frame creates the two meshes on first use and picks up new ids if one
  // was removed. It happens before the drawing state is set because addMesh changes buffer and
  // vertex array bindings.
  queue_.setGroundMeshes(primitiveMesh(PrimitiveKind::Box), primitiveMesh(PrimitiveKind::Plane));
  queue_.build(Frustum::fromMatrix(viewProj), camera.position);

  // The bottom of the screen a plain ground fills nearer than the fog's start is one colour: the clear gives
  // it, and the ground is drawn only above it (about half the screen's pixels, for nothing).
  groundRows_ = 0;
  glm::vec3 clear = env.fogColor;
  if (fillNearGround_ && queue_.groundsPlain() && env.fogMode != FogMode::Exponential) {
    // Without fog the ground keeps one colour out to the far plane. Exponential fog is left out
    // above because it tints from the eye onwards, so no stretch of ground has a single colour.
    const float unfogged = env.fogMode == FogMode::Linear ? env.fogStart : camera.farPlane;
    groundRows_ = SkyArea::groundRows(camera, aspect, queue_.grounds(), unfogged, height);
    if (groundRows_ > 0) clear = litFacingUp(queue_.groundColor(), env);
  }
  glViewport(0, 0, width, height);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // glClear obeys the depth mask, so a mask left off would keep the last frame's depths.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats_.queued = queue_.queued();
  stats_.drawn = queue_.instances().size();
  stats_.drawCalls = 0;
  stats_.vertices = 0;

  const auto& inst = queue_.instances();
  // Rewriting storage in place (no orphaning) keeps the software rasteriser from allocating and
  // page-faulting a fresh buffer every frame; the ring keeps a GPU from waiting on last frame's reads.
  ringSlot_ = (ringSlot_ + 1) % kRing;
  instanceBuffer_ = instanceBuffers_[ringSlot_];
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = inst.size() * sizeof(InstanceData);
  size_t& capacity = instanceCapacity_[ringSlot_];
  if (bytes > capacity) {
    // Doubling keeps a slowly growing scene from reallocating every frame. Each ring slot has its
    // own capacity, so a jump in size is paid for once per slot.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), inst.data());

  glEnable(GL_DEPTH_TEST);
  // The sky is drawn at depth 1, equal to the cleared depth; GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors z (see CameraView::view)
  glDisable(GL_BLEND);
  drawBatches(false, viewProj, camera.position, env, width, height);

  // The sky goes behind everything: drawn after the opaque scene at the far plane, so only open pixels pay
  // for it, and only over the part of the screen no ground covers.
  glm::vec3 toLight = -glm::normalize(glm::length(env.lightDirection) > 0 ? env.lightDirection : glm::vec3(0, -1, 0));
  skyProgram_.use();
  glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(skyProgram_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyProgram_.uniform("uEye"), 1, glm::value_ptr(camera.position));
  glUniform3fv(skyProgram_.uniform("uZenith"), 1, glm::value_ptr(env.skyZenith));
  glUniform3fv(skyProgram_.uniform("uHorizon"), 1, glm::value_ptr(env.skyHorizon));
  glUniform3fv(skyProgram_.uniform("uGround"), 1, glm::value_ptr(env.skyGround));
  glUniform3fv(skyProgram_.uniform("uToLight"), 1, glm::value_ptr(toLight));
  glm::vec3 sunColor = env.lightColor * env.lightIntensity;
  glUniform3fv(skyProgram_.uniform("uLightColor"), 1, glm::value_ptr(sunColor));
  const SkyArea sky = SkyArea::of(camera, aspect, queue_.grounds());
  // The shader's array has eight corners, so sky.count must not exceed that.
  glUniform2fv(skyProgram_.uniform("uCorners"), sky.count, &sky.corners[0].x);
  // Stays off through the translucent pass as well: those surfaces are hidden by opaque ones but
  // don't hide each other by depth.
  glDepthMask(GL_FALSE);
  // The fan is drawn whichever way its corners wind. Culling returns before the translucent
  // batches.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  // Fewer than three corners enclose no area, so no sky is drawn.
  if (sky.count >= 3) glDrawArrays(GL_TRIANGLE_FAN, 0, sky.count);
  glEnable(GL_CULL_FACE);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawBatches(true, viewProj, camera.position, env, width, height);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Back to GL's default winding, so the mirrored convention doesn't leak into later drawing.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  queue_.clear();
  textures_.collect();
}

void Renderer3D::drawBatches(bool translucent, const glm::mat4& viewProj, const glm::vec3& eye,
                             const Environment& env, int width, int height) {
  bool any = false;
  // A pass without batches returns before setting any program or uniform, which is common for
  // scenes with nothing translucent.
  for (const DrawBatch& b : queue_.batches()) any |= b.translucent == translucent;
  if (!any) return;
  glm::vec3 dir = glm::length(env.lightDirection) > 0 ? glm::normalize(env.lightDirection) : glm::vec3(0, -1, 0);
  glm::vec3 toLight = -dir;
  glm::vec3 light = env.lightColor * env.lightIntensity;
  const int fog = std::clamp(int(env.fogMode), 0, kFogModes - 1);
  // The floor of 0.001 covers a fog end at or before its start: the fog then goes from none to
  // full within 0.001 units past the start. With fog off the terms are set but the shader ignores
  // them.
  const glm::vec2 fogTerms = env.fogMode == FogMode::Exponential
                                 ? glm::vec2(env.fogDensity * env.fogDensity, 0.0f)
                                 : glm::vec2(env.fogStart, 1.0f / std::max(env.fogEnd - env.fogStart, 0.001f));
  GlProgram& meshProgram = meshPrograms_[fog][1];
  GlProgram& plainProgram = meshPrograms_[fog][0];
  // The plain program comes last and stays bound, matching the initial value of current below.
  // Both need the full set of uniforms, since a pass may switch between them.
  for (GlProgram* p : {&meshProgram, &plainProgram}) {
    p->use();
    glUniformMatrix4fv(p->uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p->uniform("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(p->uniform("uLightColor"), 1, glm::value_ptr(light));
    glUniform3fv(p->uniform("uAmbient"), 1, glm::value_ptr(env.ambientColor));
    glUniform3fv(p->uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform2fv(p->uniform("uFog"), 1, glm::value_ptr(fogTerms));
    glUniform3fv(p->uniform("uFogColor"), 1, glm::value_ptr(env.fogColor));
  }
  glActiveTexture(GL_TEXTURE0);
  GLuint boundTexture = 0;
  const GlProgram* current = &plainProgram;
  for (const DrawBatch& b : queue_.batches()) {
    if (b.translucent != translucent) continue;
    auto it = meshes_.find(b.mesh);
    if (it == meshes_.end()) continue;
    const GlProgram* wanted = b.texture ? &meshProgram : &plainProgram;
    if (wanted != current) {
      wanted->use();
      current = wanted;
    }
    if (b.texture) {
      GLuint tex = textures_.get(b.texture, GlTextureCache::Use::Surface);
      // Batches in a row with the same texture skip the bind; untextured ones in between leave it
      // in place.
      if (tex != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture = tex;
      }
    }
    if (b.ground && groundRows_ > 0) {
      // When the clear already covers the full height there is no row left to draw. Otherwise,
      // with 300 filled rows of 720, the scissor leaves the upper 420.
      if (groundRows_ >= height) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, groundRows_, width, height - groundRows_);
    }
    glBindVertexArray(it->second.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    setInstancePointers(b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instanceCount));
    // Lifted after each draw so that a ground's scissor doesn't cut the batches after it.
    glDisable(GL_SCISSOR_TEST);
    ++stats_.drawCalls;
    // Counts indices, not distinct vertices: 100 instances of a mesh with 36 indices add 3600.
    stats_.vertices += size_t(it->second.indexCount) * b.instanceCount;
  }
}

}  // namespace pd
