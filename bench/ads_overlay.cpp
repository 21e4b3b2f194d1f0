// deps: paradrop_game
// What advertising costs the frame: one mediation walk over the interstitial list, and a frame with the
// placeholder ad and the banner strip up (the networks' clock, layout and the interface draw list).
// `--screenshot=FILE --view=interstitial|rewarded|banner` writes one windowed frame of that ad as a PNG.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/monetization/AdsController.h"
#include "game/monetization/NetworkFactory.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AdUnit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pd {
namespace {

// Puts the shipped settings.json into the process-wide Settings with the "path=value" overrides in
// `sets` laid over it. Each call starts again from the file, so the overrides of an earlier
// benchmark do not carry over to the next. The callers run it before they build their Engine.
void useSettings(std::vector<std::string> sets) {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/settings.json");
  std::stringstream text;
  text << in.rdbuf();
  Settings::instance() = Settings::parse(text.str(), std::nullopt, sets).settings;
}

// Every interstitial network without fill, so a walk asks all six and finds none.
void BM_MediationWalkNoneReady(benchmark::State& state) {
  log::setConsoleLevel(spdlog::level::off);
  useSettings({"ads.networks.audience.interstitial.fill=0", "ads.networks.vireo.video.fill=0",
               "ads.networks.chartboost.interstitial.fill=0", "ads.networks.applovin.interstitial.fill=0",
               "ads.networks.ironsource.interstitial.fill=0"});
  Engine engine;
  SceneObject& o = engine.world().create("AdsController");
  auto& ads = o.addComponent<AdsController>();
  // The component's start runs in this untimed frame, so the loop below measures only the walk.
  engine.frame();
  for (auto _ : state) ads.ShowAd();
  // The networks and the controller's shared state are static and do not go away with the local
  // engine. The library may also run this function several times while it settles the iteration
  // count, so both are cleared for the next run.
  NetworkFactory::releaseAll();
  AdsController::clearShared();
}
BENCHMARK(BM_MediationWalkNoneReady);

void BM_FrameWithPlaceholderAndBanner(benchmark::State& state) {
  log::setConsoleLevel(spdlog::level::off);
  // An hour for both times keeps the ad on screen through a long run of frames.
  useSettings({"ads.networks.applovin.interstitial.showSeconds=3600", "ads.networks.applovin.interstitial.closeAfter=3600"});
  Engine engine;
  engine.addSystem(std::make_unique<UiSystem>());
  // The third argument is the settings path of this ad unit and has to match the prefix of the
  // overrides above, or they would not apply to it.
  AdUnit unit("AppLovin", "Interstitial", "ads.networks.applovin.interstitial");
  unit.load();
  // The load is given two seconds of real time before show() is called.
  engine.advanceRealTime(2);
  unit.show(false, {});
  AdService::showBanner("Audience Network");
  for (auto _ : state) engine.frame();
  // Read once after the loop, so it is the vertex count of the last frame's interface.
  state.counters["uiVertices"] = double(UiSystem::find()->drawList().vertices().size());
}
BENCHMARK(BM_FrameWithPlaceholderAndBanner)->Unit(benchmark::kMicrosecond);

// A plain level backdrop and a head-up line, so the banner is seen over the game.
void backdrop(Engine& engine) {
  World& w = engine.world();
  SceneObject& cam = w.create("Camera");
  cam.addComponent<Camera>();
  cam.setPosition({0, 3, -8});
  // The angles are pitch, yaw and roll. A pitch of 12 degrees tips the +z axis down, so from y = 3
  // at z = -8 it has dropped about 2.7 at z = 4.5 and meets the front of the small box there.
  cam.setRotation(glm::quat(glm::radians(glm::vec3(12, 0, 0))));
  w.create("Sun").addComponent<Light>();
  w.findByName("Sun")->setRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
  auto box = [&](glm::vec3 p, glm::vec3 size, glm::vec4 colour) {
    SceneObject& b = w.create("Box");
    b.setPosition(p);
    auto& m = b.addComponent<MeshRenderer>();
    m.size = size;
    m.color = colour;
  };
  // The ground is 1 thick and centred at -0.5, so its top is at 0. The other boxes have a y of
  // half their height, which stands them on it.
  box({0, -0.5f, 10}, {60, 1, 60}, {0.42f, 0.56f, 0.31f, 1});
  box({-4, 1, 8}, {2, 2, 2}, {0.6f, 0.5f, 0.4f, 1});
  box({3, 1.5f, 12}, {3, 3, 3}, {0.5f, 0.45f, 0.4f, 1});
  box({0, 0.5f, 5}, {1, 1, 1}, {0.7f, 0.3f, 0.25f, 1});
  SceneObject& hud = w.create("Hud");
  hud.addComponent<Canvas>();
  SceneObject& line = w.create("Kills", &hud);
  auto& r = line.addComponent<UiRect>();
  // Both anchors and the pivot sit at one point, so `size` is the real size and the position is an
  // offset from that corner.
  r.anchorMin = r.anchorMax = {0, 0};
  r.pivot = {0, 0};
  r.anchoredPosition = {24, 70};
  r.size = {500, 40};
  auto& t = line.addComponent<Text>();
  t.text = "Kills 3 / 5";
  t.fontSize = 30;
}

// Returns the exit code of the process: 0 once the PNG is written, 1 if the window, the GL context
// or the write fails.
int screenshot(const char* path, const std::string& view) {
  // Has to come before the window is opened, when SDL picks its driver. A display or driver the
  // caller has set is kept.
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  useSettings({"ads.networks.applovin.interstitial.closeAfter=1", "ads.networks.chartboost.rewarded.showSeconds=1"});
  Engine::Options options;
  options.headless = false;
  Engine engine(options);
  WindowOptions wo;
  wo.hidden = true;
  wo.resizable = false;
  wo.vsync = false;
  std::string error;
  auto window = Window::open(wo, error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  RenderSystem& rs = RenderSystem::install(engine, std::move(window), &error);
  if (!rs.drawing()) {
    std::fprintf(stderr, "no GL context: %s\n", error.c_str());
    return 1;
  }
  engine.addSystem(std::make_unique<UiSystem>());
  backdrop(engine);
  // Any view other than "rewarded" builds the interstitial unit, even "banner", which loads it but
  // never shows it.
  const bool rewarded = view == "rewarded";
  AdUnit unit(rewarded ? "Chartboost" : "AppLovin", rewarded ? "Rewarded video" : "Interstitial",
              rewarded ? "ads.networks.chartboost.rewarded" : "ads.networks.applovin.interstitial");
  unit.load();
  // 150 frames of 1/60 s give the ad 2.5 s to load before it is shown.
  for (int i = 0; i < 150; ++i) engine.frame(1.0 / 60);
  if (view == "banner") AdService::showBanner("Audience Network");
  else unit.show(rewarded, {}, {});
  for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60);  // past the close control's delay
  bool ok = false;
  // The callback writes to the local `ok` from a later frame, so the frames below must run before
  // this function returns. If it has not been called by then, `ok` stays false and the result is a
  // failure.
  rs.requestScreenshot(path, 2, [&](bool written) { ok = written; });
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace pd

// The view is read in a pass of its own, so `--view` works on either side of `--screenshot`; the
// last one given wins. A screenshot run returns before the benchmark library is started.
int main(int argc, char** argv) {
  std::string view = "interstitial";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--view=", 7) == 0) view = argv[i] + 7;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) return pd::screenshot(argv[i] + 13, view);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
