/*
 * Loads small JSON scenes into an engine whose render system has no window, then checks what the
 * render components report: environment, draw lists, current camera and model poses. The fixture
 * installs the render system before a test loads its scene, and the tests then change objects and
 * step frames by hand. Cameras, renderers and the environment are read through static functions,
 * so the results depend on which objects are live at that moment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"

namespace pd {

/// Stands in for the animation module's animator: it exposes the same registered fields and operation.
class FakeAnimator : public Component {
  PD_COMPONENT(FakeAnimator)
 public:
  std::string currentState = "Idle";
  float normalizedTime = 0.0f;
  // Not registered as a field, so code that goes through the registry can reach it only by the
  // GetBool operation.
  bool running = false;
  bool GetBoolText(std::string name) { return name == "Run" && running; }
};

// The registered names are the contract here: the operation is looked up as "GetBool", although
// the C++ method is called GetBoolText.
PD_REGISTER(FakeAnimator) {
  r.field("currentState", &FakeAnimator::currentState)
      .field("normalizedTime", &FakeAnimator::normalizedTime)
      .op("GetBool", &FakeAnimator::GetBoolText);
}

namespace {

class RenderComponents : public ::testing::Test {
 protected:
  RenderComponents() { RenderSystem::install(engine, nullptr); }
  // Turns each scene error into a test failure with its JSON pointer, and also returns the list so
  // that callers can stop on a scene that did not load.
  std::vector<SceneError> load(const std::string& text) {
    auto errors = engine.scenes().loadText(text, "render.scene.json");
    for (auto& e : errors) ADD_FAILURE() << e.pointer << " " << e.reason;
    return errors;
  }
  // The tests use the result without a null check, so the path must name an object in the loaded
  // scene.
  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  Engine engine;
};

TEST_F(RenderComponents, ScenesAuthorEveryField) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Sun", "rotation": [50, 30, 0], "components": [
      {"type": "Light", "fields": {"color": "#ffeecc", "intensity": 0.8, "ambientColor": [0.2, 0.3, 0.4, 1]}},
      {"type": "RenderSettings", "fields": {"fogMode": "Exponential", "fogDensity": 0.02, "skyZenith": "#204080"}}]},
    {"name": "Crate", "position": [3, 0.5, 8], "components": [
      {"type": "MeshRenderer", "fields": {"shape": "Capsule", "size": [0.6, 1.8, 0.6], "color": "#ff000080",
                                          "texture": "checker"}}]},
    {"name": "Rider", "components": [{"type": "ModelRenderer", "fields": {"model": "horse", "state": "Run"}}]},
    {"name": "Ground", "components": [
      {"type": "TerrainRenderer", "fields": {"columns": 2, "rows": 2, "cellSize": 5, "heights": [0, 1, 2, 3]}}]}
  ]})").empty());

  // One call merges both components on Sun: fog and sky come from RenderSettings, light intensity
  // and ambient colour from Light.
  Environment env = RenderSettings::environment();
  EXPECT_EQ(env.fogMode, FogMode::Exponential);
  EXPECT_FLOAT_EQ(env.fogDensity, 0.02f);
  // The last pair of #204080 is 0x80, which is 128 of 255.
  EXPECT_NEAR(env.skyZenith.b, 128 / 255.0f, 1e-5f);
  EXPECT_FLOAT_EQ(env.lightIntensity, 0.8f);
  EXPECT_FLOAT_EQ(env.ambientColor.g, 0.3f);
  // The light shines along the sun object's forward axis: pitched 50 degrees down.
  EXPECT_NEAR(env.lightDirection.y, -std::sin(glm::radians(50.0f)), 1e-4f);

  auto* crate = at("/Crate")->getComponent<MeshRenderer>();
  EXPECT_EQ(crate->kind(), PrimitiveKind::Capsule);
  // Eight hex digits carry alpha in the last pair: 0x80 gives 128 / 255, about 0.5.
  EXPECT_NEAR(crate->color.a, 128 / 255.0f, 1e-5f);
  ASSERT_TRUE(crate->textureImage());
  EXPECT_EQ(crate->textureImage()->width(), 64);

  auto* terrain = at("/Ground")->getComponent<TerrainRenderer>();
  // The four corner heights 0, 1, 2 and 3 average to 6 / 4 = 1.5.
  EXPECT_FLOAT_EQ(terrain->heightAt(2.5f, 2.5f), 1.5f);  // centre of the one cell
  // One cell along x is the second entry of the first row, so heights are stored row by row.
  EXPECT_FLOAT_EQ(terrain->heightAt(5, 0), 1.0f);
  EXPECT_FLOAT_EQ(terrain->heightAt(-1, 0), 0.0f);  // off the grid
  // Two by two points make a single cell, drawn as two triangles of three indices.
  EXPECT_EQ(terrain->mesh().indices.size(), 6u);

  EXPECT_EQ(MeshRenderer::all().size(), 1u);
  EXPECT_EQ(ModelRenderer::all().size(), 1u);
  at("/Crate")->setActive(false);  // hidden objects leave the draw lists
  EXPECT_TRUE(MeshRenderer::all().empty());
}

TEST_F(RenderComponents, TheHighestPriorityLiveCameraRenders) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Main", "components": [{"type": "Camera", "fields": {"priority": 0}}]},
    {"name": "Horse", "active": false, "components": [{"type": "Camera", "fields": {"priority": 5, "fieldOfView": 70}}]},
    {"name": "Cutscene", "components": [{"type": "Camera", "fields": {"priority": 0}}]}
  ]})").empty());
  auto cam = [&](const char* path) { return at(path)->getComponent<Camera>(); };
  // Horse has the highest priority but is inactive, so only the two cameras of priority 0 compete.
  EXPECT_EQ(Camera::current(), cam("/Cutscene"));  // equal priority: the one enabled last
  at("/Horse")->setActive(true);
  EXPECT_EQ(Camera::current(), cam("/Horse"));
  EXPECT_FLOAT_EQ(Camera::current()->view().fieldOfView, 70.0f);
  // Disabling just the component takes the camera out of the running, even though its object stays
  // active.
  cam("/Horse")->setEnabled(false);
  EXPECT_EQ(Camera::current(), cam("/Cutscene"));
  engine.world().destroy(at("/Cutscene"));
  // The check comes after a full frame, so the test makes no promise that a destroyed camera is
  // gone immediately.
  engine.frame();
  EXPECT_EQ(Camera::current(), cam("/Main"));
  cam("/Main")->call("SetZoom", 4.0f);
  EXPECT_LT(Camera::current()->view().effectiveFieldOfView(), 20.0f);
  engine.world().destroy(at("/Main"));
  engine.frame();
  EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(RenderComponents, ModelsTakeTheirPoseFromTheAnimatorAbove) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Horse", "components": [{"type": "FakeAnimator"}], "children": [
      {"name": "Body", "components": [{"type": "ModelRenderer", "fields": {"model": "horse", "state": "Idle"}}]}]},
    {"name": "Guard", "components": [{"type": "ModelRenderer", "fields": {"state": "Walk", "cycleSeconds": 0.5}}]}
  ]})").empty());
  auto* anim = at("/Horse")->getComponent<FakeAnimator>();
  auto* horse = at("/Horse/Body")->getComponent<ModelRenderer>();
  anim->currentState = "Gallop";
  anim->normalizedTime = 2.25f;
  // A snapshot by value: later changes to the animator show only in a new call to pose(), which is
  // why the running check below calls it again.
  PoseInput p = horse->pose();
  // The animator sits on the parent object, and its state wins over the "Idle" written on the
  // model itself.
  EXPECT_EQ(p.state, "Gallop");
  // The time passes through unwrapped, whole cycles included.
  EXPECT_FLOAT_EQ(p.time, 2.25f);
  EXPECT_FALSE(p.run);
  anim->running = true;
  EXPECT_TRUE(horse->pose().run);
  EXPECT_FALSE(horse->pieces().empty());

  // Without an animator a model plays its own state on game time.
  auto* guard = at("/Guard")->getComponent<ModelRenderer>();
  for (int i = 0; i < 15; ++i) engine.frame();
  // Time counts cycles, not seconds: elapsed time is divided by cycleSeconds. With a step of 1/60
  // s, 15 frames would be 0.25 s, or half a cycle of 0.5 s.
  EXPECT_NEAR(guard->pose().time, 15 * engine.step() / 0.5, 1e-4);
  EXPECT_EQ(guard->pose().state, "Walk");
  // Once the animator is gone the model falls back to its own fields.
  engine.world().destroy(anim);
  engine.frame();
  EXPECT_EQ(horse->pose().state, "Idle");
}

TEST_F(RenderComponents, HeadlessRunsDrawNothingAndKeepNoOverlay) {
  RenderSystem* rs = RenderSystem::find();
  ASSERT_NE(rs, nullptr);
  EXPECT_FALSE(rs->drawing());
  EXPECT_EQ(rs->window(), nullptr);
  EXPECT_EQ(rs->canvasSize(), glm::vec2(1280, 720));
  bool shot = false;
  rs->requestScreenshot("/tmp/never.png", 1, [&](bool) { shot = true; });
  // Puts geometry in the overlay first, so finding it empty after the frame shows that it was
  // discarded and cannot pile up in a run that never draws.
  rs->overlay().fillRect({0, 0, 10, 10}, glm::vec4(1));
  engine.frame();
  EXPECT_TRUE(rs->overlay().indices().empty());
  // The callback did not run at all, not even to report failure, so code waiting on a screenshot
  // gets no answer within this headless frame.
  EXPECT_FALSE(shot);
  EXPECT_EQ(rs->framesDrawn(), 0u);
}

}  // namespace
}  // namespace pd
