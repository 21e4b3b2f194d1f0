// deps: paradrop_engine_physics
// Character movement cost: N enemies on the shared peer layout (ground and 300 obstacles) each moving
// with CharacterBody::moveAndSlide every tick toward a player circling the centre, plus the physics step.
// Steering is a straight line to the player (paths are the navigation module's business). Time per
// iteration is the cost of one tick.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/CharacterBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Measures many capsule characters walking through the obstacle layout without path planning. The
// layout is read, the ground, obstacles, player and enemies are put into one physics world, and
// each timed iteration is then one tick. A tick moves the player, steers and slides every enemy,
// casts its sight ray and finally steps the world. Velocities live beside the bodies and carry the
// vertical speed from one tick to the next.
struct Layout {
  std::vector<std::pair<glm::vec3, glm::vec3>> obstacles;  // centre, size
  std::vector<glm::vec2> spawns;
};

// A file that cannot be opened gives an empty layout instead of an exception, and the benchmark
// recognizes it by its lack of spawns. Box centres are raised by half their height so that they
// stand on y = 0.
Layout readLayout() {
  const char* env = std::getenv("PARADROP_PEER_LAYOUT");
  const std::string path = env ? env : std::string(PARADROP_SOURCE_DIR) + "/../shared/bench/peer-scene/layout.json";
  std::ifstream in(path);
  Layout l;
  if (!in) return l;
  const nlohmann::json j = nlohmann::json::parse(in);
  for (const auto& o : j.at("obstacles_cx_cz_sx_sy_sz")) {
    const float cx = o[0], cz = o[1], sx = o[2], sy = o[3], sz = o[4];
    l.obstacles.push_back({{cx, sy / 2, cz}, {sx, sy, sz}});
  }
  for (const auto& s : j.at("enemy_spawns_x_z")) l.spawns.emplace_back(s[0].get<float>(), s[1].get<float>());
  return l;
}

void BM_EnemiesMoveAndSlide(benchmark::State& state) {
  const Layout layout = readLayout();
  const int count = int(state.range(0));
  // Also protects the spawn indexing below, which needs one entry per enemy.
  if (layout.spawns.size() < size_t(count)) {
    state.SkipWithError("peer layout not found");
    return;
  }
  pd::PhysicsWorld world;
  pd::ColliderDesc ground;
  ground.shape.size = {200, 1, 200};
  pd::Pose pose;
  // The slab is 1 m thick, so a centre at -0.5 puts its top at y = 0.
  pose.position = {0, -0.5f, 0};
  world.addCollider(ground, pose);
  for (const auto& [centre, size] : layout.obstacles) {
    pd::ColliderDesc d;
    d.shape.size = size;
    d.layer = 1;
    pose.position = centre;
    world.addCollider(d, pose);
  }
  pd::CharacterSettings playerShape;
  playerShape.layer = 2;
  pd::CharacterBody player(world, playerShape, {30, 0, 0});
  pd::CharacterSettings enemyShape;
  enemyShape.layer = 4;
  // Bit 4 is the enemies' own layer, so they block one another as well as meeting the obstacles
  // (bit 1) and the player (bit 2).
  enemyShape.collisionMask = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4);
  std::vector<std::unique_ptr<pd::CharacterBody>> enemies;
  enemies.reserve(size_t(count));
  std::vector<glm::vec3> velocities(count, glm::vec3(0.0f));
  for (int i = 0; i < count; ++i)
    enemies.push_back(std::make_unique<pd::CharacterBody>(
        world, enemyShape, glm::vec3(layout.spawns[i].x, 0.02f, layout.spawns[i].y)));
  // Called once all colliders are in and before timing starts, so its cost is not part of a tick.
  world.optimizeBroadphase();

  const float dt = 1.0f / 60.0f;
  int64_t tick = 0;
  int64_t grounded = 0;
  int64_t rayHits = 0;
  for (auto _ : state) {
    const float theta = (4.0f / 30.0f) * float(tick) * dt;
    const glm::vec3 target(30 * std::cos(theta), 0, 30 * std::sin(theta));
    player.setPosition(target);
    for (int i = 0; i < count; ++i) {
      pd::CharacterBody& e = *enemies[i];
      const float a = 2.399963f * float(i), r = 3.0f + 1.5f * float(i % 4);
      glm::vec3 to = target + r * glm::vec3(std::cos(a), 0, std::sin(a)) - e.position();
      // Steering is horizontal only; a height difference would otherwise take up part of the 3.5
      // m/s.
      to.y = 0;
      const float d = glm::length(to);
      glm::vec3& v = velocities[i];
      // Within 0.25 m of its slot an enemy stops, which also keeps the division away from a zero
      // length.
      const glm::vec3 steer = d > 0.25f ? to / d * 3.5f : glm::vec3(0.0f);
      v.x = steer.x;
      v.z = steer.z;
      // Gravity adds about 0.163 m/s a tick; the slide's result is written back through the
      // reference.
      v.y -= 9.8f * dt;
      v = e.moveAndSlide(v, dt);
      grounded += e.isGrounded();
      // Each enemy looks for the player as the terrorists do.
      pd::RayHitInfo hit;
      pd::QueryFilter self;
      self.exclude = e.collider();
      const glm::vec3 eye = e.position() + glm::vec3(0, 1.5f, 0);
      const glm::vec3 chest = target + glm::vec3(0, 0.9f, 0);
      if (world.raycast(eye, chest - eye, glm::length(chest - eye), hit, self) && hit.collider == player.collider())
        ++rayHits;
    }
    world.step();
    ++tick;
  }
  // Divides by enemy ticks, for example 3,000 x 40 = 120,000; the minimum of 1 avoids dividing by
  // zero.
  state.counters["grounded_share"] = double(grounded) / double(std::max<int64_t>(1, tick * count));
  state.counters["ray_hit_share"] = double(rayHits) / double(std::max<int64_t>(1, tick * count));
}
BENCHMARK(BM_EnemiesMoveAndSlide)->Arg(10)->Arg(40)->Arg(100)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
