/*
 * Runs the drawing of a frame: it gathers the scene's renderers into the 3-D renderer, draws the
 * text and 2-D overlay on top, saves a requested screenshot and swaps the window. install() starts
 * the renderers and hands the system to the engine; without a window, sizes fall back to 1280 x
 * 720. Terrain meshes are cached between frames, while the other shapes are looked up by kind each
 * time.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TextureLibrary.h"

namespace pd {

RenderSystem::RenderSystem(std::unique_ptr<Window> window) : window_(std::move(window)), overlay_(Font::loadDefault()) {
  // Touching the types registers them with the registry even in a headless build that draws nothing.
  (void)Camera::staticType();
  (void)MeshRenderer::staticType();
  (void)ModelRenderer::staticType();
  (void)TerrainRenderer::staticType();
  (void)Light::staticType();
  (void)RenderSettings::staticType();
  if (!overlay_.font()) log::warn("render: no text font found (DejaVu Sans); text will not be drawn");
}

RenderSystem::~RenderSystem() {
  // The body runs before members are destroyed, so renderer3d_ still exists to take the meshes
  // back.
  for (auto& [key, t] : terrainMeshes_) renderer3d_.removeMesh(t.mesh);
}

RenderSystem& RenderSystem::install(Engine& engine, std::unique_ptr<Window> window, std::string* error) {
  auto system = std::make_unique<RenderSystem>(std::move(window));
  if (system->window_) {
    std::string why;
    // The 2-D renderer is started only if the 3-D one succeeded, so why holds the message of the
    // first failure. The system is added to the engine even then, with ready_ not set here.
    if (system->renderer3d_.init(why) && system->renderer2d_.init(why)) {
      system->ready_ = true;
      log::info("render: {}", system->window_->rendererName());
    } else {
      log::error("render: cannot start the renderer: {}", why);
      if (error) *error = why;
    }
  }
  TextureLibrary::instance().setFolder(engine.contentDir() / "textures");
  return engine.addSystem(std::move(system));
}

RenderSystem* RenderSystem::find() { return Engine::exists() ? Engine::current().system<RenderSystem>() : nullptr; }

glm::vec2 RenderSystem::canvasSize() const {
  if (window_) return glm::vec2(window_->windowSize());
  return {1280.0f, 720.0f};
}

glm::ivec2 RenderSystem::screenSize() const { return window_ ? window_->drawableSize() : glm::ivec2(1280, 720); }

void RenderSystem::requestScreenshot(std::string path, int frames, std::function<void(bool)> done) {
  screenshotPath_ = std::move(path);
  // At least one frame is counted, and render() saves on the last: with 3, the third frame drawn
  // from now is the one written. A newer request replaces a pending one, callback included.
  screenshotFrames_ = std::max(frames, 1);
  screenshotDone_ = std::move(done);
}

namespace {
// Whether a shape is far enough to take its coarse mesh: the bigger it is, the later it switches.
bool distant(const glm::mat4& model, const glm::vec3& eye) {
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
  // The longest matrix column is the largest axis scale: a shape of scale 1 switches beyond 40
  // units, one of scale 5 beyond 80.
  return glm::distance(glm::vec3(model[3]), eye) > 30.0f + 10.0f * scale;
}
}  // namespace

void RenderSystem::queueScene(const glm::vec3& eye) {
  for (MeshRenderer* m : MeshRenderer::all()) {
    PrimitiveKind kind = m->kind();
    glm::vec3 size = m->size;
    float capsuleHeight = 2.0f;
    if (kind == PrimitiveKind::Capsule) {
      // The capsule mesh has unit diameter; keep its caps round by scaling x and z alike.
      float d = size.x > 0 ? size.x : 1.0f;
      // Height is given in diameters: size.x 0.5 and size.y 2 give 4, and the uniform scale by 0.5
      // restores a total height of 2. size.z plays no part for capsules.
      capsuleHeight = size.y / d;
      size = {d, d, d};
    }
    // The scale is applied innermost, so size does not stretch the offset.
    glm::mat4 model = glm::scale(glm::translate(m->object().worldMatrix(), m->offset), size);
    uint32_t mesh = renderer3d_.primitiveMesh(kind, capsuleHeight, distant(model, eye));
    // A glow is encoded as alpha 2 plus its opacity: 0.5 becomes 2.5, which
    // RenderQueue::translucent() blends, and 1 becomes 3, which it treats as opaque. The clamp
    // keeps the sum in that range.
    const glm::vec4 color = m->glow ? glm::vec4(glm::vec3(m->color), 2.0f + std::clamp(m->color.a, 0.0f, 1.0f)) : m->color;
    renderer3d_.draw(mesh, model, color, m->textureImage());
  }
  for (ModelRenderer* m : ModelRenderer::all()) {
    const glm::mat4& world = m->object().worldMatrix();
    // Distance is measured once from the object's origin, so all pieces of a model change detail
    // together.
    bool far = glm::distance(glm::vec3(world[3]), eye) > 40.0f;
    for (const ModelPiece& p : m->pieces()) {
      renderer3d_.draw(renderer3d_.primitiveMesh(p.kind, p.capsuleHeight, far), world * p.transform, p.color);
    }
  }
  std::unordered_map<uint64_t, TerrainMesh> seen;
  for (TerrainRenderer* t : TerrainRenderer::all()) {
    // The index fills the high 32 bits and the generation the low ones, so a handle that reuses an
    // index under a new generation gets its own cache entry.
    uint64_t key = (uint64_t(t->handleId().index) << 32) | t->handleId().generation;
    TerrainMesh tm = terrainMeshes_.count(key) ? terrainMeshes_[key] : TerrainMesh{};
    // Taking the entry out of the old map marks it as still in use; left there, its mesh would be
    // removed by the clean-up loop below.
    terrainMeshes_.erase(key);
    // Terrain geometry is generated again only when there is no mesh yet or the revision has
    // changed; the old mesh is released first.
    if (!tm.mesh || tm.revision != t->revision()) {
      if (tm.mesh) renderer3d_.removeMesh(tm.mesh);
      tm = {renderer3d_.addMesh(t->mesh()), t->revision()};
    }
    seen[key] = tm;
    renderer3d_.draw(tm.mesh, t->object().worldMatrix(), t->color, TextureLibrary::instance().get(t->texture));
  }
  // Terrains not drawn this frame (gone or hidden) give their meshes back.
  for (auto& [key, tm] : terrainMeshes_) renderer3d_.removeMesh(tm.mesh);
  terrainMeshes_ = std::move(seen);
}

void RenderSystem::render() {
  if (!drawing()) {
    // The overlay is emptied even when nothing is drawn, or its contents would pile up from frame
    // to frame.
    overlay_.clear();
    return;
  }
  glm::ivec2 size = window_->drawableSize();
  Environment env = RenderSettings::environment();
  if (Camera* cam = Camera::current()) {
    CameraView view = cam->view();
    // Queuing must come before renderer3d_.render(), and it needs the eye to choose mesh detail.
    // Without a camera it is skipped, which leaves the terrain cache as it was.
    queueScene(view.position);
    renderer3d_.render(view, env, size.x, size.y);
  } else {
    renderer3d_.renderEmpty(env, size.x, size.y);
  }
  glm::vec2 canvas = canvasSize();
  renderer2d_.render(overlay_, canvas.x, canvas.y, size.x, size.y, renderer3d_.textures());
  overlay_.clear();
  // The next frame's text is laid out for the screen's density (the window may have moved or been resized).
  if (canvas.y > 0) overlay_.setPixelScale(float(size.y) / canvas.y);
  ++framesDrawn_;

  if (screenshotFrames_ > 0 && --screenshotFrames_ == 0) {
    bool ok = Screenshot::save(screenshotPath_, size.x, size.y);
    if (ok) log::info("render: screenshot written to {}", screenshotPath_);
    else log::error("render: cannot write screenshot {}", screenshotPath_);
    screenshotFrames_ = -1;
    // The counter is reset and the callback moved to a local before it runs, so it can request
    // another screenshot without overwriting itself or losing the new count.
    if (auto done = std::move(screenshotDone_)) done(ok);
  }
  window_->swap();
}

}  // namespace pd
