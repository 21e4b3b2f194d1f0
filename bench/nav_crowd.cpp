// deps: paradrop_engine_nav nlohmann_json::nlohmann_json
// One frame of a crowd of agents on the 200 m x 200 m benchmark level chasing a player who
// circles the centre; each agent sets a new destination every 0.5 s, staggered over the frames.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavQuery.h"
#include "nav_layout.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Level {
  pd::bench::PeerLayout layout = pd::bench::loadPeerLayout();
  std::shared_ptr<pd::NavMeshData> mesh =
      pd::NavMeshBuilder::build(pd::bench::peerGeometry(layout), pd::bench::peerSettings()).mesh;
};

const Level& level() {
  static const Level l;
  return l;
}

glm::vec3 playerAt(long tick) {
  const float theta = (4.0f / 30.0f) * static_cast<float>(tick) * kDt;
  return {30.0f * std::cos(theta), 0.0f, 30.0f * std::sin(theta)};
}

glm::vec3 goalOffset(int i) {
  const float a = 2.399963f * static_cast<float>(i);
  const float r = 3.0f + 1.5f * static_cast<float>(i % 4);
  return {r * std::cos(a), 0.0f, r * std::sin(a)};
}

void BM_NavCrowdFrame(benchmark::State& state) {
  const Level& l = level();
  if (!l.mesh) {
    state.SkipWithError("no mesh");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  pd::NavCrowd crowd(l.mesh, n);
  std::vector<pd::NavAgentId> ids;
  ids.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    ids.push_back(crowd.add({l.layout.spawns[i].x, 0.0f, l.layout.spawns[i].y}));
  }
  long tick = 0;
  auto frame = [&] {
    const glm::vec3 player = playerAt(tick);
    for (int i = 0; i < n; ++i) {
      if ((tick + i) % 30 == 0) crowd.setDestination(ids[i], player + goalOffset(i));
    }
    crowd.update(kDt);
    ++tick;
  };
  for (int i = 0; i < 120; ++i) frame();  // warm-up: every agent has a path
  for (auto _ : state) frame();
  float moving = 0;
  for (auto id : ids) moving += glm::length(crowd.velocity(id)) > 0.5f ? 1.0f : 0.0f;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_NavCrowdFrame)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same chase through NavMeshAgent components: settings pushed, the crowd stepped, objects
// moved and turned, and the live state copied out, as a level's frame does it.
void BM_NavAgentComponentsFrame(benchmark::State& state) {
  const Level& l = level();
  const int n = static_cast<int>(state.range(0));
  pd::Engine engine;
  pd::NavSystem& nav = engine.addSystem(std::make_unique<pd::NavSystem>());
  nav.setMesh(l.mesh);
  std::vector<pd::NavMeshAgent*> agents;
  for (int i = 0; i < n; ++i) {
    pd::SceneObject& o = engine.world().create("Enemy");
    o.setPosition({l.layout.spawns[i].x, 0.0f, l.layout.spawns[i].y});
    agents.push_back(&o.addComponent<pd::NavMeshAgent>());
  }
  long tick = 0;
  auto frame = [&] {
    const glm::vec3 player = playerAt(tick);
    for (int i = 0; i < n; ++i) {
      if ((tick + i) % 30 == 0) agents[i]->SetDestination(player + goalOffset(i));
    }
    engine.frame();  // the navigation system steps after the frame's updates
    ++tick;
  };
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_NavAgentComponentsFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

// The corridor query the enemies of the peer scene re-plan with.
void BM_NavCorridorPath(benchmark::State& state) {
  const Level& l = level();
  pd::NavQuery q(l.mesh);
  pd::NavPath path;
  long i = 0;
  for (auto _ : state) {
    const glm::vec2 s = l.layout.spawns[i % 100];
    q.findPath({s.x, 0.0f, s.y}, playerAt(i * 7) + goalOffset(static_cast<int>(i)), pd::NavArea::AllAreas, path);
    benchmark::DoNotOptimize(path.corners.data());
    ++i;
  }
}
BENCHMARK(BM_NavCorridorPath)->Unit(benchmark::kMicrosecond);

void BM_NavSamplePosition(benchmark::State& state) {
  const Level& l = level();
  pd::NavQuery q(l.mesh);
  pd::NavPoint hit;
  long i = 0;
  for (auto _ : state) {
    const glm::vec2 s = l.layout.spawns[i % 100];
    benchmark::DoNotOptimize(q.samplePosition({s.x, 1.0f, s.y}, 2.0f, 1, hit));
    ++i;
  }
}
BENCHMARK(BM_NavSamplePosition);

}  // namespace

BENCHMARK_MAIN();
