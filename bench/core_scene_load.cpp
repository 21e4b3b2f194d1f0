// deps: paradrop_engine_core
// Reading, checking and creating a scene file of 5,000 objects.
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace pd {

/// A component with the kinds of fields level objects author: numbers, text, a vector, a reference.
class BenchProp : public Component {
  PD_COMPONENT(BenchProp)
 public:
  int health = 0;
  float speed = 0;
  std::string label;
  glm::vec3 offset{0};
  Ref<SceneObject> target;
};

PD_REGISTER(BenchProp) {
  r.field("health", &BenchProp::health)
      .field("speed", &BenchProp::speed)
      .field("label", &BenchProp::label)
      .field("offset", &BenchProp::offset)
      .field("target", &BenchProp::target);
}

}  // namespace pd

namespace {

// 50 groups, each a root with a marker and 49 props (a prop has a child): 5,000 objects and 2,450
// components, a template copied for every prop, and a reference from each prop to its group.
std::string levelText(int groups = 50, int perGroup = 49) {
  std::string s = R"({"name": "Bench", "templates": {"prop": {"name": "Prop", "components": [)"
                  R"({"type": "BenchProp", "fields": {"health": 100, "speed": 2.5, "label": "crate"}}],)"
                  R"("children": [{"name": "Mesh", "scale": [1, 2, 1]}]}}, "objects": [)";
  for (int g = 0; g < groups; ++g) {
    if (g) s += ",";
    s += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [{"name": "Marker", "tag": "Respawn"},)";
    for (int i = 0; i < perGroup; ++i) {
      if (i) s += ",";
      s += R"({"copy": "prop", "name": "Prop)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
           ", 0, " + std::to_string(g) + R"(], "override": {"BenchProp": {"offset": [0, 1, 0], "target": "/Group)" +
           std::to_string(g) + R"("}}})";
    }
    s += "]}";
  }
  return s + "]}";
}

void parseOnly(benchmark::State& state) {
  const std::string text = levelText();
  size_t objects = 0;
  for (auto _ : state) {
    auto r = pd::parseScene(text, "bench.json");
    if (!r.scene) state.SkipWithError(r.errors.front().describe().c_str());
    objects = r.scene ? r.scene->objectCount : 0;
  }
  state.counters["objects"] = double(objects);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);

// Reading the shipped level file (about 0.9 MB of JSON) into a document, as a scene load does before its
// checks; the whole reader's own document parse is timed beside it for comparison.
std::string shippedLevel() {
  pd::Result<std::string> f = pd::readFileLimited(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/level.json");
  return f ? std::move(f).value() : std::string();
}
void readLevelJson(benchmark::State& state) {
  const std::string text = shippedLevel();
  for (auto _ : state) {
    pd::Result<nlohmann::json> r = pd::parseJsonLimited(text, pd::SceneLimits{}.json());
    if (!r) state.SkipWithError(r.error().c_str());
    else benchmark::DoNotOptimize(*r);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(readLevelJson)->Unit(benchmark::kMillisecond);
void readLevelJsonWholeReader(benchmark::State& state) {
  const std::string text = shippedLevel();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(readLevelJsonWholeReader)->Unit(benchmark::kMillisecond);

// The whole load as the game does it: parse, check, create every object and component, set every field
// and run the created and enabled hooks. The previous copy is removed outside the timing.
void loadScene(benchmark::State& state) {
  const std::string text = levelText();
  pd::Engine engine;
  for (auto _ : state) {
    auto errors = engine.scenes().loadText(text, "bench.json");
    if (!errors.empty()) state.SkipWithError(errors.front().describe().c_str());
    state.PauseTiming();
    state.counters["objects"] = double(engine.world().objectCount());
    engine.world().unloadScene();
    state.ResumeTiming();
  }
}
BENCHMARK(loadScene)->Unit(benchmark::kMillisecond);

// Replacing a loaded 5,000-object scene by another copy, unloading included.
void replaceScene(benchmark::State& state) {
  const std::string text = levelText();
  pd::Engine engine;
  engine.scenes().loadText(text, "bench.json");
  for (auto _ : state) engine.scenes().loadText(text, "bench.json");
}
BENCHMARK(replaceScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
