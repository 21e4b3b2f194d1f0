// deps: paradrop_engine_prefs paradrop_engine_core
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A store in a fresh temporary folder, removed afterwards.
struct TempStore {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pd_bench_prefs_" + std::to_string(::getpid()));
  pd::PrefsStore store;
  TempStore() {
    std::filesystem::remove_all(dir);
    if (!store.open(dir)) std::abort();
  }
  ~TempStore() {
    store.close();
    std::filesystem::remove_all(dir);
  }
};

std::vector<std::string> keys(int n) {
  std::vector<std::string> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) out.push_back("key" + std::to_string(i));
  return out;
}

// One frame that changes 100 values (ints, floats and texts) and commits them together.
void BM_CommitFrameOf100Writes(benchmark::State& state) {
  TempStore t;
  const auto names = keys(100);
  int frame = 0;
  double worst = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 100; ++i) {
      switch (i % 3) {
        case 0: t.store.SetInt(names[i], frame); break;
        case 1: t.store.SetFloat(names[i], static_cast<float>(frame) * 0.25f); break;
        default: t.store.SetString(names[i], "value " + std::to_string(frame)); break;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    if (!t.store.commitFrame()) state.SkipWithError("commit failed");
    worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations() * 100);
  // The mean hides the occasional write-ahead-log checkpoint; the slowest commit shows it.
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_CommitFrameOf100Writes)->Unit(benchmark::kMicrosecond);

// A frame with nothing written costs nothing at the end of the frame.
void BM_CommitEmptyFrame(benchmark::State& state) {
  TempStore t;
  for (auto _ : state) benchmark::DoNotOptimize(t.store.commitFrame());
}
BENCHMARK(BM_CommitEmptyFrame);

// Reads come from memory.
void BM_GetInt(benchmark::State& state) {
  TempStore t;
  const auto names = keys(200);
  for (const auto& n : names) t.store.SetInt(n, 1);
  t.store.commitFrame();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(t.store.GetInt(names[i++ % names.size()]));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
