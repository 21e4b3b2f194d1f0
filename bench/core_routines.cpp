// deps: paradrop_engine_core
// Frames while many routines sleep: waiting work must cost nothing until it is due.
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

#include <benchmark/benchmark.h>

namespace pd {

/// Owns the sleeping routines; it has no every-frame work of its own.
class BenchSleeper : public Component {
  PD_COMPONENT(BenchSleeper)
 public:
  int woke = 0;
  Routine sleep(double game, double real) {
    if (game > 0) co_await seconds(game);
    if (real > 0) co_await realSeconds(real);
    ++woke;
  }
};

PD_REGISTER(BenchSleeper) { r.field("woke", &BenchSleeper::woke); }

}  // namespace pd

namespace {

// `count` routines spread over `owners` components, half on game time and half on real time, all due
// far later than the run lasts.
void sleepingRoutines(benchmark::State& state) {
  const int count = int(state.range(0));
  const int owners = int(state.range(1));
  pd::Engine engine;
  std::vector<pd::BenchSleeper*> sleepers;
  sleepers.reserve(size_t(owners));
  for (int i = 0; i < owners; ++i)
    sleepers.push_back(&engine.world().create("Sleeper" + std::to_string(i)).addComponent<pd::BenchSleeper>());
  for (int i = 0; i < count; ++i) {
    const double due = 1e6 + i;
    auto* s = sleepers[size_t(i % owners)];
    s->startRoutine(i % 2 ? s->sleep(due, 0) : s->sleep(0, due));
  }
  engine.frame();
  if (engine.scheduler().routineCount() != size_t(count)) state.SkipWithError("routines did not start");
  for (auto _ : state) engine.frame();
}
BENCHMARK(sleepingRoutines)->Args({10000, 1})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

// The same frames with delayed calls by name pending instead of routines.
void pendingDelayedCalls(benchmark::State& state) {
  const int count = int(state.range(0));
  pd::Engine engine;
  auto& owner = engine.world().create("Owner").addComponent<pd::BenchSleeper>();
  for (int i = 0; i < count; ++i) engine.scheduler().invoke(owner.handleId(), "none", 1e6 + i);
  engine.frame();
  for (auto _ : state) engine.frame();
}
BENCHMARK(pendingDelayedCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
