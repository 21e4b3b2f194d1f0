// deps: paradrop_game
// The level scene's fighting drawn through the render system: the cost of a drawn frame of the largest
// layout with every terrorist alerted, and, with `--screenshots=DIR`, three views written as PNGs:
// terrorists patrolling and firing, the pick-up prompt by a weapon, and the horse with its rider.
// Run under Xvfb or with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/InputControl.h"
#include "game/combat/TerroristAI.h"

namespace {

using namespace pd;

// The game's level scene with a hidden window to draw into. `rs` stays null when there is no
// window or GL context, and callers must check it before using frames() or shoot(). `error` holds
// the reason, but it may also hold scene load messages while `rs` is valid.
struct Level {
  std::unique_ptr<Engine> engine;
  RenderSystem* rs = nullptr;
  std::string error;

  explicit Level(int selected) {
    log::setConsoleLevel(spdlog::level::err);
    const std::filesystem::path content = std::filesystem::path(PARADROP_SOURCE_DIR) / "content";
    // The settings are replaced before the engine is built, so it starts with the shipped values.
    Settings::instance() = Settings::load(content / "settings.json", "", {}).settings;
    Engine::Options options;
    options.headless = false;
    options.content = content;
    engine = std::make_unique<Engine>(options);
    WindowOptions opt;
    opt.vsync = false;
    opt.hidden = true;
    opt.resizable = false;
    opt.allowOffscreen = true;
    auto window = Window::open(opt, error);
    if (!window) return;
    // All systems are added before the scene loads, so they are there when its components are
    // created.
    engine->addSystem(std::make_unique<InputSystem>());
    engine->addSystem(std::make_unique<UiSystem>());
    PhysicsSystem::of(*engine);
    engine->addSystem(std::make_unique<NavSystem>());
    AudioSystem::install(*engine);
    rs = &RenderSystem::install(*engine, std::move(window), &error);
    if (!rs->drawing()) {
      rs = nullptr;
      return;
    }
    for (auto& e : engine->scenes().loadList(content / "scenes.json")) error += e.describe() + "\n";
    // The preferences are written before the load because SelectedLevel decides which layout the
    // scene sets up. The store is shared, so each Level writes its own choice again.
    PrefsStore::instance().SetInt("SelectedLevel", selected);
    PrefsStore::instance().SetInt("MP5", 1);
    for (auto& e : engine->scenes().loadNow("GamePlay")) error += e.describe() + "\n";
    engine->frame(1.0 / 60);
    if (auto* panel = engine->world().findPath("/Canvas/Panels/Objective")) panel->setActive(false);
  }
  // Steps are a fixed 1/60 s, so 60 frames are one second of play however long they take to draw.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  void alertAll() {
    for (auto* t : engine->world().findComponents<TerroristAI>()) t->setAlert();
  }
  /// A camera of its own at `at` looking at `target`, over the player's.
  void lookFrom(glm::vec3 at, glm::vec3 target) {
    // The camera stays in the world until it is destroyed by this name. A second call without that
    // would leave two cameras of equal priority.
    SceneObject& cam = engine->world().create("ViewCamera");
    cam.setPosition(at);
    cam.lookAt(target);
    cam.addComponent<Camera>().priority = 100;
  }
  bool shoot(const std::string& path) {
    // Set by the callback during the two frames below; if it does not come by then, the shot
    // counts as failed.
    bool ok = false;
    rs->requestScreenshot(path, 2, [&](bool written) { ok = written; });
    frames(2);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
  }
};

int screenshots(const std::string& dir) {
  {
    // The block ends this level before the next one is built, so two engines and windows never
    // exist together.
    Level fight(21);  // the largest layout
    if (!fight.rs) return std::fprintf(stderr, "no GL context: %s\n", fight.error.c_str()), 1;
    // Scene messages alone do not stop the pictures.
    if (!fight.error.empty()) std::fprintf(stderr, "%s", fight.error.c_str());
    fight.alertAll();
    fight.frames(60 * 9);
    fight.lookFrom({-9, 3.2f, -6}, {3, 1.0f, 18});
    // The moment a round leaves a muzzle, so the flashes show.
    for (int i = 0; i < 120; ++i) {
      // Looks for an active muzzle before each step and waits at most 120 frames, or two seconds.
      // If none shows by then, the picture is taken all the same.
      bool flash = false;
      for (auto* t : fight.engine->world().findComponents<TerroristAI>())
        flash |= t->muzzle && t->muzzle->activeSelf();
      if (flash) break;
      fight.frames(1);
    }
    if (!fight.shoot(dir + "/combat_terrorists.png")) return 1;
  }
  {
    Level ride(2);  // the horse's layout
    if (!ride.rs) return 1;
    SceneObject* pickup = ride.engine->world().findPath("/Levels/Level2/Combat/Pickup0");
    // Without this object the pick-up picture is skipped and the run goes on to the horse.
    if (pickup) {
      const glm::vec3 p = pickup->position();
      ride.lookFrom(p + glm::vec3(0.2f, 1.5f, -1.8f), p);
      // The prompt is switched on directly, so the player need not walk up to the weapon.
      if (auto* bridge = ride.engine->world().findComponent<InputControl>())
        bridge->ShowPickUpControls(true, "AK-47");
      ride.frames(3);
      if (!ride.shoot(dir + "/combat_pickup.png")) return 1;
      // With this camera gone, the horse is seen through the game's own camera.
      ride.engine->world().destroy(ride.engine->world().findByName("ViewCamera"));
    }
    if (auto* bridge = ride.engine->world().findComponent<InputControl>()) bridge->ShowPickUpControls(false, "");
    // The message reaches its handler by name, so the text must match the name on the receiving
    // side.
    if (SceneObject* rig = ride.engine->world().findPath("/HorseRiding")) rig->sendMessage("HorseControlsEnable");
    ride.frames(30);
    if (!ride.shoot(dir + "/combat_horse.png")) return 1;
  }
  return 0;
}

void BM_LargestLevelDrawnWithEveryTerroristFiring(benchmark::State& state) {
  Level level(21);
  if (!level.rs) {
    // SkipWithError only marks the run as failed; the return is what keeps the null `rs` from
    // being used.
    state.SkipWithError(("no GL context: " + level.error).c_str());
    return;
  }
  level.alertAll();
  // Five seconds of fighting pass before the timing starts.
  level.frames(60 * 5);
  for (auto _ : state) level.frames(1);
}
// Wall-clock time is used because a drawn frame can wait on work that the thread's CPU time does
// not show.
BENCHMARK(BM_LargestLevelDrawnWithEveryTerroristFiring)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

// With `--screenshots=` the pictures are made and the benchmarks do not run; the exit code tells
// whether they succeeded.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshots=", 14) == 0) return screenshots(argv[i] + 14);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
