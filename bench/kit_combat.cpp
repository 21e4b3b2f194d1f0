// deps: paradrop_kits_character
// The kit's combat logic in a level-sized world: a 200 m ground with 300 obstacles and 1,200 small crates,
// 100 enemies of four character-layer hit zones each, 40 hitscan weapons firing every frame (each shot:
// ray, hit receivers, the 10 m impact alert, a pooled spark and bullet mark) and 5 blasts a second (the
// 50 m alert, then shielded, falling-off damage). Reports the cost of one 60 Hz frame of this logic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "kits/character/Impacts.h"
#include "kits/character/KitLayers.h"
#include "kits/character/KitSeams.h"
#include "kits/character/ObjectPool.h"
#include "kits/character/PooledEffect.h"
#include "kits/character/Weapon.h"

namespace pd {
namespace {

/// An enemy's hit zone, counting what reaches it.
class BenchZone : public Component, public HitReceiver {
  PD_COMPONENT(BenchZone)
 public:
  float damage = 0;
  int alerts = 0;
  void ApplyDamage(const KitHit& hit) override { damage += hit.damage; }
  void setAlerted() override { ++alerts; }
};
PD_REGISTER(BenchZone) {}

struct Battle {
  std::unique_ptr<Engine> engine;
  std::vector<Weapon*> guns;
  std::vector<SceneObject*> shooters;
  std::vector<glm::vec3> enemies;
  uint64_t frame = 0;

  Battle() {
    Engine::Options o;
    engine = std::make_unique<Engine>(o);
    PhysicsSystem::of(*engine);
    World& w = engine->world();
    Random& rng = engine->random();
    auto box = [&](glm::vec3 at, glm::vec3 size, int layer = 0, SceneObject* parent = nullptr) -> SceneObject& {
      SceneObject& b = w.create("Box", parent);
      b.setLayer(layer);
      b.setPosition(at);
      auto& c = b.addComponent<Collider>();
      c.size = size;
      c.rebuild();
      return b;
    };
    box({0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 300; ++i) {
      const glm::vec3 s(rng.range(1.0f, 4.0f), rng.range(1.0f, 4.0f), rng.range(1.0f, 4.0f));
      box({rng.range(-95.0f, 95.0f), s.y / 2, rng.range(-95.0f, 95.0f)}, s);
    }
    for (int i = 0; i < 1200; ++i) box({rng.range(-95.0f, 95.0f), 0.25f, rng.range(-95.0f, 95.0f)}, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 100; ++i) {
      SceneObject& enemy = w.create("Enemy");
      const glm::vec3 at(rng.range(-80.0f, 80.0f), 0, rng.range(-80.0f, 80.0f));
      enemy.setPosition(at);
      enemies.push_back(at);
      const float ys[4] = {1.62f, 1.15f, 0.72f, 0.29f};
      for (float y : ys) box(at + glm::vec3(0, y, 0), {0.45f, 0.4f, 0.3f}, KitLayers::kCharacter, &enemy).addComponent<BenchZone>();
    }
    // The pool and its templates, as the scenes set them up.
    SceneObject& templates = w.create("Templates");
    templates.setActive(false);
    SceneObject& spark = w.create("Spark", &templates);
    spark.addComponent<PooledEffect>().lifetime = 0.12f;
    SceneObject& mark = w.create("Mark", &templates);
    mark.addComponent<PooledEffect>().lifetime = 12;
    auto& pool = w.create("Pool").addComponent<ObjectPool>();
    pool.impactTemplate = Ref<SceneObject>(&spark);
    pool.markTemplate = Ref<SceneObject>(&mark);
    pool.perTemplate = 64;
    for (int i = 0; i < 40; ++i) {
      SceneObject& s = w.create("Shooter");
      s.setPosition({rng.range(-90.0f, 90.0f), 1.6f, rng.range(-90.0f, 90.0f)});
      auto& g = s.addComponent<Weapon>();
      g.damage = 20;
      g.spread = 1.5f;
      g.fireSound.clear();
      shooters.push_back(&s);
      guns.push_back(&g);
    }
    engine->frame();
  }

  /// One frame of combat: every gun fires at an enemy; every twelfth frame (5 a second at 60 Hz) a blast.
  void combat() {
    for (size_t i = 0; i < guns.size(); ++i) {
      Weapon& g = *guns[i];
      g.bulletsLeft = 30;
      const glm::vec3 from = shooters[i]->position();
      const glm::vec3 to = enemies[(i * 7 + frame) % enemies.size()] + glm::vec3(0, 1.2f, 0);
      g.fire(from, to - from, *shooters[i], false);
    }
    if (frame % 12 == 0) {
      Blast b;
      b.center = enemies[(frame / 12) % enemies.size()] + glm::vec3(2, 0.3f, 1);
      b.radius = 8;
      b.damage = 150;
      Impacts::detonate(b);
    }
    ++frame;
  }
};

void BM_KitCombatLogic(benchmark::State& state) {
  Battle battle;
  for (int i = 0; i < 120; ++i) battle.combat();  // warm the pool
  for (auto _ : state) battle.combat();
  state.counters["shots/frame"] = 40;
  state.counters["blasts/s"] = 5;
}
BENCHMARK(BM_KitCombatLogic)->Unit(benchmark::kMillisecond);

void BM_KitCombatWithEngineFrame(benchmark::State& state) {
  Battle battle;
  for (int i = 0; i < 120; ++i) {
    battle.combat();
    battle.engine->frame();
  }
  for (auto _ : state) {
    battle.combat();
    battle.engine->frame();
  }
}
BENCHMARK(BM_KitCombatWithEngineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pd

BENCHMARK_MAIN();
