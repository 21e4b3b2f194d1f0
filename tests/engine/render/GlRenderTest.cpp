// Renders real frames through the GL back end (Mesa's software renderer in CI) and checks pixels.
// Without a display SDL's offscreen driver (EGL) is used; where no GL context can be made the tests skip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pd {
namespace {

constexpr int kW = 160, kH = 120;

// Mesa keeps allocations made while it compiles shaders and sets up contexts until the process ends; in
// sanitizer builds the leak checker ignores what the frame thread allocates while these tests talk to GL.
struct QuietDriver {
#if defined(__SANITIZE_ADDRESS__)
  QuietDriver() { __lsan_disable(); }
  ~QuietDriver() { __lsan_enable(); }
#endif
};

class GlRender : public ::testing::Test {
 protected:
  [[maybe_unused]] QuietDriver quiet_;
  void SetUp() override {
    std::string error;
    WindowOptions opt;
    opt.allowOffscreen = true;
    opt.width = kW;
    opt.height = kH;
    opt.hidden = true;
    opt.resizable = false;
    opt.vsync = false;
    window_ = Window::open(opt, error);
    if (!window_) GTEST_SKIP() << "no GL context: " << error;
    // The portability check runs these tests with the desktop profile switched off.
    if (const char* gles = std::getenv("PARADROP_GLES"); gles && gles[0] == '1') {
      ASSERT_TRUE(window_->gles());
    }
    ASSERT_TRUE(r3_.init(error)) << error;
    ASSERT_TRUE(r2_.init(error)) << error;
    size_ = window_->drawableSize();
  }
  glm::u8vec4 pixel(const std::vector<uint8_t>& px, int x, int y) const {  // y from the top
    size_t i = (size_t(y) * size_t(size_.x) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }

  // No fog, a sky of plain blue, the light as given.
  static Environment blueSky(glm::vec3 lightColor, glm::vec3 ambient) {
    Environment env;
    env.fogMode = FogMode::None;
    env.skyZenith = env.skyHorizon = env.skyGround = {0, 0, 1};
    env.lightColor = lightColor;
    env.ambientColor = ambient;
    return env;
  }

  std::unique_ptr<Window> window_;
  Renderer3D r3_;
  Renderer2D r2_;
  glm::ivec2 size_{0};
};

TEST_F(GlRender, DrawsLitMeshesOverTheSkyAndTheHudOnTop) {
  Environment env = blueSky({1, 1, 1}, {0, 0, 0});
  env.lightDirection = {0, 0, 1};  // straight into the screen: faces towards the camera get full light
  CameraView cam;
  cam.position = {0, 0, -5};  // looking along +z at the origin
  uint32_t box = r3_.primitiveMesh(PrimitiveKind::Box);
  r3_.draw(box, glm::mat4(1.0f), {1, 0, 0, 1});
  r3_.draw(box, glm::translate(glm::mat4(1.0f), {0, 0, -20}), {0, 1, 0, 1});  // behind the camera: culled
  r3_.render(cam, env, size_.x, size_.y);
  EXPECT_EQ(r3_.stats().queued, 2u);
  EXPECT_EQ(r3_.stats().drawn, 1u);

  Draw2D hud;
  hud.fillRect({0, 0, 20, 10}, {1, 1, 1, 1});      // top-left corner of the canvas
  hud.pushClip({kW - 20.0f, 0, 20, 20});
  hud.fillRect({kW - 40.0f, 0, 40, 10}, {0, 1, 0, 1});  // only its right half survives the clip
  hud.popClip();
  r2_.render(hud, kW, kH, size_.x, size_.y, r3_.textures());
  auto px = Screenshot::read(size_.x, size_.y);

  glm::u8vec4 centre = pixel(px, size_.x / 2, size_.y / 2);
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.g, 10);
  glm::u8vec4 sky = pixel(px, size_.x / 2, size_.y - 3);
  EXPECT_GT(sky.b, 240);
  EXPECT_LT(sky.r, 30);
  EXPECT_EQ(pixel(px, 2, 2), glm::u8vec4(255, 255, 255, 255));  // rows come out top first
  float sx = float(size_.x) / kW;
  EXPECT_GT(pixel(px, int((kW - 10) * sx), 2).g, 240);
  EXPECT_LT(pixel(px, int((kW - 30) * sx), 2).g, 100);  // clipped away: sky shows
}

TEST_F(GlRender, DiscsAndRingsAreSolidInsideClearOutsideAndSoftOverOnePixelAtEachEdge) {
  Environment env = blueSky({1, 1, 1}, {0, 0, 0});
  env.skyHorizon = {0, 0, 0};
  r3_.renderEmpty(env, size_.x, size_.y);
  const float scale = float(size_.x) / kW;
  Draw2D hud;
  hud.setPixelScale(scale);
  // Centred on pixel centres, so the pixel k to the right of a centre lies k device pixels from it.
  const glm::vec2 disc = glm::vec2(40.5f, 60.5f) / scale, ring = glm::vec2(115.5f, 60.5f) / scale;
  hud.disc(disc, 25 / scale, {1, 1, 1, 1});
  hud.ring(ring, 15 / scale, 30 / scale, {1, 1, 1, 1});
  r2_.render(hud, kW, kH, size_.x, size_.y, r3_.textures());
  auto px = Screenshot::read(size_.x, size_.y);
  struct Probe {
    glm::vec2 centre;
    int offset, expect;
  };
  for (const Probe& p : {Probe{disc, 0, 255}, Probe{disc, 24, 255}, Probe{disc, 25, 128}, Probe{disc, 26, 0},
                         Probe{ring, 0, 0}, Probe{ring, 14, 0}, Probe{ring, 15, 128}, Probe{ring, 16, 255},
                         Probe{ring, 29, 255}, Probe{ring, 30, 128}, Probe{ring, 31, 0}}) {
    const glm::vec2 at = p.centre * scale;
    SCOPED_TRACE(testing::Message() << "at " << p.offset << " px from " << at.x);
    for (glm::ivec2 dir : {glm::ivec2(1, 0), glm::ivec2(0, 1), glm::ivec2(-1, 0)}) {
      const glm::ivec2 pos = glm::ivec2(at) + dir * p.offset;
      EXPECT_NEAR(pixel(px, pos.x, pos.y).r, p.expect, 24);
    }
  }
}

TEST_F(GlRender, FogFadesDistantMeshesIntoTheFogColour) {
  Environment env;
  env.fogMode = FogMode::Linear;
  env.fogStart = 10;
  env.fogEnd = 30;
  env.fogColor = {1, 1, 1};
  env.lightColor = {0, 0, 0};
  env.ambientColor = {1, 1, 1};
  CameraView cam;
  uint32_t box = r3_.primitiveMesh(PrimitiveKind::Box);
  auto centreAt = [&](float faceDistance) {  // a black box whose front face lies that far ahead
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {0, 0, 1.5f * faceDistance});
    r3_.draw(box, glm::scale(m, glm::vec3(faceDistance)), {0, 0, 0, 1});
    r3_.render(cam, env, size_.x, size_.y);
    return int(pixel(Screenshot::read(size_.x, size_.y), size_.x / 2, size_.y / 2).r);
  };
  EXPECT_LT(centreAt(5), 5);  // nearer than the fog start: untouched
  EXPECT_NEAR(centreAt(20), 128, 12);  // half way through
  EXPECT_GT(centreAt(60), 250);  // beyond the end: all fog
  env.fogMode = FogMode::Exponential;
  env.fogDensity = 0.05f;
  EXPECT_NEAR(centreAt(20), 255 * (1 - std::exp(-1.0f)), 12);
}

TEST_F(GlRender, ALevelGroundAndTheSkyLeaveNoPixelUnpainted) {
  // The sky leaves out the screen a ground reaching past the far plane covers: whatever the view, every pixel
  // is ground or sky and none keeps the clear colour (the fog colour, red here).
  Environment env = blueSky({0, 0, 0}, {1, 1, 1});
  env.fogColor = {1, 0, 0};
  uint32_t box = r3_.primitiveMesh(PrimitiveKind::Box);
  const glm::mat4 ground = glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {1400, 1, 1400});
  for (float pitch : {0.0f, 3.0f, 35.0f, -20.0f}) {
    CameraView cam;
    cam.position = {0, 1.65f, 0};
    cam.rotation = glm::quat(glm::radians(glm::vec3(pitch, 20, 0)));
    r3_.draw(box, ground, {1, 1, 1, 1});
    r3_.render(cam, env, size_.x, size_.y);
    auto px = Screenshot::read(size_.x, size_.y);
    int unpainted = 0, skyPixels = 0;
    for (int y = 0; y < size_.y; ++y)
      for (int x = 0; x < size_.x; ++x) {
        glm::u8vec4 p = pixel(px, x, y);
        if (p.r > 200 && p.b < 50) ++unpainted;
        if (p.b > 200 && p.r < 50) ++skyPixels;
      }
    EXPECT_EQ(unpainted, 0) << "pitch " << pitch;
    EXPECT_EQ(skyPixels > 0, pitch < 30) << "pitch " << pitch;
  }
}

TEST_F(GlRender, TheNearGroundFilledByTheClearLooksAsTheGroundDrawnInFull) {
  // A lit, fogged level with a box standing on its ground: the frame with the unfogged bottom rows given
  // by the clear matches the frame with the ground drawn everywhere.
  Environment env;
  env.fogStart = 8;
  env.fogEnd = 60;
  uint32_t box = r3_.primitiveMesh(PrimitiveKind::Box);
  const glm::mat4 ground = glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {1400, 1, 1400});
  const glm::mat4 crate = glm::translate(glm::mat4(1.0f), {0.5f, 0.5f, 6});
  for (float pitch : {2.0f, 30.0f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    CameraView cam;
    cam.position = {0, 1.65f, 0};
    cam.rotation = glm::quat(glm::radians(glm::vec3(pitch, 10, 0)));
    std::vector<uint8_t> frames[2];
    for (bool fill : {false, true}) {
      r3_.setFillNearGround(fill);
      r3_.draw(box, ground, {0.8f, 0.7f, 0.5f, 1});
      r3_.draw(box, crate, {0.4f, 0.3f, 0.2f, 1});
      r3_.render(cam, env, size_.x, size_.y);
      EXPECT_EQ(r3_.nearGroundRows() > size_.y / 4, fill);
      frames[fill] = Screenshot::read(size_.x, size_.y);
    }
    int differ = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differ += std::abs(int(frames[0][i]) - int(frames[1][i])) > 2;
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(GlRender, F11SwitchesFullscreenAndOtherKeysPassThrough) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(window_->handleEvent(e));
  e.key.keysym.sym = SDLK_F11;
  e.key.repeat = 1;
  EXPECT_FALSE(window_->handleEvent(e));  // holding the key does not flicker the window
  e.key.repeat = 0;
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_TRUE(window_->handleEvent(e));
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_TRUE(window_->handleEvent(e));
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_GT(window_->drawableSize().x, 0);
}

TEST(GlRenderSystem, DrawsTheSceneThroughTheLiveCameraAndWritesScreenshots) {
  [[maybe_unused]] QuietDriver quiet;
  Engine engine;
  std::string error;
  WindowOptions opt;
  opt.allowOffscreen = true;
  opt.width = kW;
  opt.height = kH;
  opt.hidden = true;
  opt.vsync = false;
  auto window = Window::open(opt, error);
  if (!window) GTEST_SKIP() << "no GL context: " << error;
  RenderSystem& rs = RenderSystem::install(engine, std::move(window), &error);
  ASSERT_TRUE(rs.drawing()) << error;
  auto errors = engine.scenes().loadText(R"({"objects": [
    {"name": "Eye", "position": [0, 1, -6], "components": [{"type": "Camera"}]},
    {"name": "Far", "position": [0, 1, 30], "rotation": [0, 180, 0],
     "components": [{"type": "Camera", "fields": {"priority": -1}}]},
    {"name": "Crate", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "fields": {"color": "#ff0000"}}]},
    {"name": "Sun", "rotation": [0, 0, 0], "components": [
      {"type": "Light", "fields": {"color": "#000000", "ambientColor": "#ffffff"}},
      {"type": "RenderSettings", "fields": {"fogMode": "None"}}]}
  ]})", "gl.scene.json");
  ASSERT_TRUE(errors.empty()) << errors[0].reason;
  const std::string path = ::testing::TempDir() + "render_system_shot.png";
  std::remove(path.c_str());
  bool written = false;
  rs.requestScreenshot(path, 2, [&](bool ok) { written = ok; });
  rs.overlay().fillRect({0, 0, 16, 16}, {0, 1, 0, 1});
  engine.frame();
  EXPECT_FALSE(written);
  rs.overlay().fillRect({0, 0, 16, 16}, {0, 1, 0, 1});
  engine.frame();
  ASSERT_TRUE(written);
  EXPECT_EQ(rs.stats().drawn, 1u);

  auto shot = Image::loadPng(path);
  ASSERT_TRUE(shot);
  glm::ivec2 size = rs.window()->drawableSize();
  ASSERT_EQ(shot->width(), size.x);
  auto px = [&](int x, int y) { return shot->pixels().data() + (size_t(y) * size_t(shot->width()) + size_t(x)) * 4; };
  const uint8_t* centre = px(size.x / 2, size.y / 2);
  EXPECT_GT(centre[0], 190);  // ambient light only: side faces get a little less of it than tops
  EXPECT_LT(centre[1], 15);
  EXPECT_GT(px(2, 2)[1], 240);  // the HUD drawn over it, top-left
  EXPECT_LT(px(2, 2)[0], 15);
}

TEST(WindowShape, AWindowPulledNarrowerThanFourByThreeWidensAndNeverGoesBelowTheMinimum) {
  struct Case {
    glm::ivec2 asked, kept;
  };
  for (const Case& c : {Case{{1280, 720}, {1280, 720}}, Case{{1024, 768}, {1024, 768}}, Case{{1680, 720}, {1680, 720}},
                        Case{{600, 900}, {1200, 900}}, Case{{800, 801}, {1068, 801}}, Case{{300, 200}, {640, 400}},
                        Case{{0, 0}, {640, 400}}}) {
    SCOPED_TRACE(testing::Message() << c.asked.x << "x" << c.asked.y);
    EXPECT_EQ(Window::landscape(c.asked), c.kept);
  }
}

}  // namespace
}  // namespace pd
