// deps: paradrop_game
// The shipped gameplay scene: reading and building all 25 layouts with the interface and the player, and
// a headless frame of the last (largest) level while it is played, the other 24 layouts switched off.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

// Measures the shipped scene in stages: parsing its text alone, loading it into an engine, and
// running frames once it is loaded. The file is read into one string, so the parse and load loops
// work on bytes already in memory. The engine benchmarks put their systems in place before
// loading. The frame benchmarks also set the preferences before the load and let game time pass
// before the timed loop, so that loading stays out of their figures.
std::string levelFile() {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/level.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_LevelSceneParse(benchmark::State& state) {
  const std::string bytes = levelFile();
  for (auto _ : state) {
    auto result = pd::parseScene(bytes, "level.json");
    benchmark::DoNotOptimize(result.scene);
  }
  // Total bytes over all iterations lets the library report parse speed as bytes per second, which
  // stays comparable when the scene file grows.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LevelSceneParse)->Unit(benchmark::kMillisecond);

void BM_LevelSceneLoad(benchmark::State& state) {
  pd::log::setConsoleLevel(spdlog::level::err);
  const std::string bytes = levelFile();
  pd::Engine engine;
  pd::AudioSystem::install(engine);
  pd::PhysicsSystem::of(engine);
  engine.addSystem(std::make_unique<pd::NavSystem>());
  for (auto _ : state) {
    auto errors = engine.scenes().loadText(bytes, "level.json", 3);
    benchmark::DoNotOptimize(errors);
  }
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LastLevelFrame(benchmark::State& state) {
  pd::log::setConsoleLevel(spdlog::level::err);
  // Layouts count from 0, so 24 picks the last of the 25. Set it before the load, so that objects
  // starting with the scene can already read it.
  pd::PrefsStore::instance().SetInt("SelectedLevel", 24);
  pd::PrefsStore::instance().SetInt("TutorialStart", 1);
  pd::Engine engine;
  pd::AudioSystem::install(engine);
  pd::PhysicsSystem::of(engine);
  engine.addSystem(std::make_unique<pd::NavSystem>());
  for (auto& e : engine.scenes().loadText(levelFile(), "level.json", 3)) std::fprintf(stderr, "%s\n", e.describe().c_str());
  engine.advanceGameTime(3);
  for (auto _ : state) engine.frame();
  state.counters["objects"] = double(engine.world().objectCount());
}
// The scene plays on from frame to frame, so a fixed count makes each run time the same number of
// frames of play.
BENCHMARK(BM_LastLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Level 0 in play as the app runs it headless: input and the interface with the whole HUD, the objective
// panel closed, the player standing.
void BM_LevelInPlayWithHud(benchmark::State& state) {
  pd::log::setConsoleLevel(spdlog::level::err);
  pd::PrefsStore::instance().SetInt("SelectedLevel", 0);
  pd::PrefsStore::instance().SetInt("TutorialStart", 1);
  pd::Engine engine;
  engine.addSystem(std::make_unique<pd::InputSystem>());
  engine.addSystem(std::make_unique<pd::UiSystem>());
  pd::AudioSystem::install(engine);
  pd::PhysicsSystem::of(engine);
  engine.addSystem(std::make_unique<pd::NavSystem>());
  for (auto& e : engine.scenes().loadText(levelFile(), "level.json", 3)) std::fprintf(stderr, "%s\n", e.describe().c_str());
  engine.frame();
  // The path lookup can give null, and then the message is skipped and the benchmark still runs.
  if (pd::SceneObject* objective = engine.world().findPath("/Canvas/Panels/Objective"))
    objective->sendMessage("ClosingPanel");
  engine.advanceGameTime(4);
  for (auto _ : state) engine.frame();
  // Dereferences the found system without a check, which relies on the UiSystem added to this
  // engine above.
  state.counters["widgets"] = double(pd::UiSystem::find()->nodes().size());
}
BENCHMARK(BM_LevelInPlayWithHud)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
