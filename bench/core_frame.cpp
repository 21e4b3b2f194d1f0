// deps: paradrop_engine_core
// One frame of the engine with many live components: the cost of the every-frame dispatch.
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

#include <benchmark/benchmark.h>

namespace pd {

/// A component whose every-frame work is as small as it gets, so the dispatch itself is measured.
class BenchTicker : public Component {
  PD_COMPONENT(BenchTicker)
 public:
  int ticks = 0;
  void onFrame() override { ++ticks; }
};

PD_REGISTER(BenchTicker) { r.field("ticks", &BenchTicker::ticks); }

}  // namespace pd

namespace {

// `count` components, `perObject` to an object, under a handful of roots as a level would hold them.
void frameDispatch(benchmark::State& state) {
  const int count = int(state.range(0));
  const int perObject = int(state.range(1));
  pd::Engine engine;
  constexpr int kRoots = 10;
  std::vector<pd::SceneObject*> roots;
  roots.reserve(kRoots);
  for (int r = 0; r < kRoots; ++r) roots.push_back(&engine.world().create("Root" + std::to_string(r)));
  for (int i = 0; i < count / perObject; ++i) {
    pd::SceneObject& o = engine.world().create("Obj" + std::to_string(i), roots[size_t(i % kRoots)]);
    for (int k = 0; k < perObject; ++k) o.addComponent<pd::BenchTicker>();
  }
  engine.frame();  // starts
  for (auto _ : state) engine.frame();
  state.counters["per_component"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(frameDispatch)->Args({10000, 1})->Args({10000, 10})->Unit(benchmark::kMicrosecond);

// An engine frame with no objects at all: the fixed cost the figures above include.
void emptyFrame(benchmark::State& state) {
  pd::Engine engine;
  for (auto _ : state) engine.frame();
}
BENCHMARK(emptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
