// deps: paradrop_engine_nav nlohmann_json::nlohmann_json
// Building the navigation mesh of the 200 m x 200 m benchmark level, whole, tiled, and from cache.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/nav/NavMeshBuilder.h"
#include "nav_layout.h"

namespace {

// Times navigation mesh builds over one geometry, which is made from the layout on first use and
// then shared by the benchmarks. Each benchmark keeps the last build result after its loop and
// hands it to a common reporter, which publishes the mesh's size or marks the run as failed.
const pd::NavGeometry& level() {
  static const pd::NavGeometry g = pd::bench::peerGeometry(pd::bench::loadPeerLayout());
  return g;
}

// A failed result is tested first because its mesh must not be dereferenced; the builder's error
// text becomes the skip message.
void report(benchmark::State& state, const pd::NavBuildResult& r) {
  if (!r) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  state.counters["polys"] = r.mesh->polygonCount();
  state.counters["tiles"] = r.mesh->tileCount();
  state.counters["detail_tris"] = r.mesh->detailTriangleCount();
}

void BM_NavBuildSingleTile(benchmark::State& state) {
  pd::NavBuildResult r;
  for (auto _ : state) {
    r = pd::NavMeshBuilder::build(level(), pd::bench::peerSettings());
    benchmark::DoNotOptimize(r.mesh.get());
  }
  report(state, r);
}
BENCHMARK(BM_NavBuildSingleTile)->Unit(benchmark::kMillisecond);

// Tiles of arg cells per side, built on arg(1) threads.
void BM_NavBuildTiled(benchmark::State& state) {
  pd::NavBuildSettings s = pd::bench::peerSettings();
  // With the 0.3 m cells of the peer settings, 128 cells make a tile 38.4 m wide and 64 cells one
  // of 19.2 m.
  s.tileSize = static_cast<int>(state.range(0));
  s.buildThreads = static_cast<int>(state.range(1));
  pd::NavBuildResult r;
  for (auto _ : state) {
    r = pd::NavMeshBuilder::build(level(), s);
    benchmark::DoNotOptimize(r.mesh.get());
  }
  report(state, r);
}
// The first two cases differ only in threads, the last two only in tile size. Wall time is used
// because the main thread's CPU time would miss work done on other threads.
BENCHMARK(BM_NavBuildTiled)->Args({128, 1})->Args({128, 4})->Args({64, 4})->UseRealTime()->Unit(benchmark::kMillisecond);

// What a NavMeshSurface with its default fields builds at scene load (finer cells, tiles in parallel).
void BM_NavBuildSurfaceDefaults(benchmark::State& state) {
  pd::NavBuildSettings s;
  s.cellSize = 0.2f;
  s.cellHeight = 0.1f;
  s.agentHeight = 2.0f;
  s.tileSize = 128;
  pd::NavBuildResult r;
  for (auto _ : state) {
    r = pd::NavMeshBuilder::build(level(), s);
    benchmark::DoNotOptimize(r.mesh.get());
  }
  report(state, r);
}
BENCHMARK(BM_NavBuildSurfaceDefaults)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NavLoadFromCache(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "pd-nav-bench-cache";
  // Entries left by an earlier run are removed, so the untimed call below starts from an empty
  // folder and fills it for the loop.
  std::filesystem::remove_all(dir);
  pd::NavBuildResult r = pd::NavMeshBuilder::buildCached(level(), pd::bench::peerSettings(), dir);
  for (auto _ : state) {
    r = pd::NavMeshBuilder::buildCached(level(), pd::bench::peerSettings(), dir);
    // A rebuild would be timed as if it were a load, so a result that did not come from the cache
    // fails the run.
    if (!r.fromCache) state.SkipWithError("cache was not used");
    benchmark::DoNotOptimize(r.mesh.get());
  }
  report(state, r);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavLoadFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
