// deps: paradrop_game
// The longest frame a player sees while the level scene loads: in the background (the loading screens' way:
// file, parse, check and navigation mesh on the loading thread, only the objects created on the frame thread)
// against loading it at once inside a frame. Each frame measured by the wall clock, as a window run lives it.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAfter = 10;  // frames of the new scene counted too: its starts and first physics steps

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// An engine as the window run has it for the level (no cache: every load builds its navigation mesh).
struct Game {
  pd::Engine engine{pd::Engine::Options{1.0 / 60.0, 1, false, std::filesystem::path(PARADROP_SOURCE_DIR) / "content"}};
  Game() {
    pd::log::setConsoleLevel(spdlog::level::err);
    pd::PrefsStore::instance().SetInt("SelectedLevel", 24);
    pd::AudioSystem::install(engine);
    pd::PhysicsSystem::of(engine);
    engine.addSystem(std::make_unique<pd::NavSystem>());
    engine.scenes().loadList(engine.contentDir() / "scenes.json");
    engine.scenes().loadNow("Loading 1");
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  }
  // One frame at the pace of a 60 Hz display, its length measured.
  double frame() {
    const auto t0 = Clock::now();
    engine.frame(1.0 / 60.0);
    const double took = ms(Clock::now() - t0);
    if (took < 1000.0 / 60.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60.0 - took));
    return took;
  }
};

void BM_LevelLoadInTheBackground(benchmark::State& state) {
  Game game;
  double longest = 0, frames = 0, switchFrame = 0;
  for (auto _ : state) {
    game.engine.scenes().loadNow("Loading 1");
    game.frame();
    auto op = game.engine.scenes().loadAsync("GamePlay");
    while (!op->isDone) {
      const bool switching = op->progress >= 0.9f;
      const double took = game.frame();
      longest = std::max(longest, took);
      if (switching || op->isDone) switchFrame = std::max(switchFrame, took);
      ++frames;
    }
    for (int i = 0; i < kAfter; ++i) longest = std::max(longest, game.frame());  // the new scene's first frames
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["switch_frame_ms"] = switchFrame;
  state.counters["frames_per_load"] = frames / double(state.iterations());
}
BENCHMARK(BM_LevelLoadInTheBackground)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LevelLoadAtOnce(benchmark::State& state) {
  Game game;
  double longest = 0;
  for (auto _ : state) {
    game.engine.scenes().loadNow("Loading 1");
    game.frame();
    game.engine.scenes().load("GamePlay");  // switches at the start of the next frame, inside it
    for (int i = 0; i <= kAfter; ++i) longest = std::max(longest, game.frame());
  }
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_LevelLoadAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
