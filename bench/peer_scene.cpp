// deps: paradrop_engine_nav paradrop_engine_physics nlohmann_json::nlohmann_json
// The shared FPS game-logic scene (bench/peer-scene): enemies re-planning corridor paths to a
// circling player every 0.5 s, moving with CharacterBody (move and slide) and casting a sight ray each
// per tick, plus the ray-cast rate of the 2,000-box variant and the navigation bake.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavQuery.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "nav_layout.h"

namespace {

using pd::ColliderId;
using pd::PhysicsWorld;

// Runs the peer scene on a fixed 60 Hz tick and measures its parts. The physics level is filled
// from the layout, the navigation mesh is built from those colliders, and each enemy then follows
// path corners with a physics body and looks for the player. The ray benchmark plays the same
// scene first, swaps the characters for small cubes, and casts rays regenerated from the layout's
// random stream. That stream depends on the exact order and number of draws, so even unused values
// must be drawn.
constexpr float kDt = 1.0f / 60.0f;
// These are bit positions, turned into masks by shifting: the world layer is bit value 1, the
// player 2, the enemies 4.
constexpr int kWorldLayer = 0, kPlayerLayer = 1, kEnemyLayer = 2;
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.8f, kCentreHeight = 0.9f;
constexpr float kEnemySpeed = 3.5f;
constexpr int kWarmupTicks = 120, kMeasuredTicks = 3000;
constexpr size_t kMaxEnemies = 400;  // the file has 100 spawns; the rest continue its generator

ColliderId addBox(PhysicsWorld& w, glm::vec3 centre, glm::vec3 half, int layer) {
  pd::ColliderDesc d;
  d.shape.kind = pd::ShapeKind::Box;
  // The layout stores half extents while the shape takes full ones, so a half of 0.5 becomes a
  // size of 1.
  d.shape.size = half * 2.0f;
  d.layer = layer;
  pd::Pose pose;
  pose.position = centre;
  return w.addCollider(d, pose);
}

void addLevel(PhysicsWorld& w, const pd::bench::PeerLayout& l) {
  addBox(w, {0.0f, -0.5f, 0.0f}, {100.0f, 0.5f, 100.0f}, kWorldLayer);
  for (const auto& b : l.obstacles) addBox(w, b.centre, b.half, kWorldLayer);
}

// The angle grows by 4/30 rad per second, which on a 30 m circle is 4 m/s. A lap takes about 47 s,
// or some 2,830 ticks, so the 3,000 measured ticks cover slightly more than one. The position
// depends on the tick alone and so repeats exactly between runs.
glm::vec3 playerAt(long tick) {
  const float theta = (4.0f / 30.0f) * static_cast<float>(tick) * kDt;
  return {30.0f * std::cos(theta), 0.0f, 30.0f * std::sin(theta)};
}

// Loaded on first use and shared by the benchmarks. The spawns are extended to kMaxEnemies here,
// so any enemy count up to 400 can index them directly.
const pd::bench::PeerLayout& layout() {
  static const pd::bench::PeerLayout l = [] {
    pd::bench::PeerLayout loaded = pd::bench::loadPeerLayout();
    pd::bench::extendSpawns(loaded, kMaxEnemies);
    return loaded;
  }();
  return l;
}

pd::CharacterSettings capsule(int layer) {
  pd::CharacterSettings c;
  c.radius = kCapsuleRadius;
  c.height = kCapsuleHeight;
  c.centerHeight = kCentreHeight;
  c.stepHeight = 0.0f;  // the scene's kinematic sweep climbs nothing
  c.maxSlides = 4;
  c.layer = layer;
  c.collisionMask = (1u << kWorldLayer) | (1u << kPlayerLayer) | (1u << kEnemyLayer);
  return c;
}

// Owns the world, the mesh and the characters of one run. Check ready() before the first tick(),
// because a failed mesh build leaves the query and the player null. After becomeRayVariant() the
// player is gone, so tick() must not be called again; only the world is used from then on.
class PeerScene {
 public:
  explicit PeerScene(int enemyCount) {
    const auto& l = layout();
    addLevel(world_, l);
    pd::NavGeometry g;
    // Geometry is gathered before any character exists and from the world layer only, so no
    // capsule leaves a hole in the mesh.
    pd::NavSystem::physicsSource(world_)(g, 1u << kWorldLayer, pd::NavArea::Walkable);
    mesh_ = pd::NavMeshBuilder::build(g, pd::bench::peerSettings()).mesh;
    if (!mesh_) return;
    query_ = std::make_unique<pd::NavQuery>(mesh_);
    player_ = std::make_unique<pd::CharacterBody>(world_, capsule(kPlayerLayer), playerAt(0));
    for (int i = 0; i < enemyCount; ++i) {
      Enemy e;
      const glm::vec3 spawn(l.spawns[i].x, 0.0f, l.spawns[i].y);
      pd::NavPoint p;
      // Snaps the spawn to the mesh within 5 m, so the first path starts on it; when nothing is
      // found the raw spawn is kept.
      e.feet = query_->samplePosition(spawn, 5.0f, pd::NavArea::AllAreas, p) ? p.position : spawn;
      // The ground's top is at y = 0, so the feet start 2 cm above it rather than touching it.
      e.feet.y = 0.02f;
      e.start = e.feet;
      // Successive enemies are turned by the golden angle and put on rings of 3, 4.5, 6 and 7.5 m,
      // so they head for different points around the player instead of one.
      const float a = 2.399963f * static_cast<float>(i);
      const float r = 3.0f + 1.5f * static_cast<float>(i % 4);
      e.offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
      e.body = std::make_unique<pd::CharacterBody>(world_, capsule(kEnemyLayer), e.feet);
      enemies_.push_back(std::move(e));
    }
  }
  bool ready() const { return mesh_ != nullptr; }

  /// Tick 3120 of the scene: the enemies and the player leave, the small cubes arrive, and the world steps
  /// on through ticks 3120-3124 before the ray checks, as a game's world would around such a change.
  void becomeRayVariant(const std::vector<pd::bench::PeerLayout::Box>& cubes) {
    enemies_.clear();
    player_.reset();
    for (const auto& c : cubes) addBox(world_, c.centre, c.half, kWorldLayer);
    for (int i = 0; i < 5; ++i) {
      world_.step();
      ++tick_;
    }
  }
  PhysicsWorld& world() { return world_; }

  // Moves the player first, so that planning and sight rays in this tick use its new position.
  // Enemies are then handled in index order, each meeting the bodies already moved before it, and
  // the world steps once at the end.
  void tick() {
    const glm::vec3 player = playerAt(tick_);
    player_->setPosition(player);
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
      Enemy& e = enemies_[i];
      // The index shifts each enemy's turn: enemy 0 plans at tick 0, enemy 29 at tick 1, enemy 1
      // at tick 29. With 400 enemies that makes 13 or 14 plans a tick instead of 400 at once.
      if ((tick_ + static_cast<long>(i)) % 30 == 0) {
        const auto t0 = std::chrono::steady_clock::now();
        query_->findPath(e.feet, player + e.offset, pd::NavArea::AllAreas, e.path);
        planSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Corner 0 is where the path starts, so following begins at corner 1. A path with fewer
        // than two corners gives no horizontal movement.
        e.next = 1;
      }
      const auto& corners = e.path.corners;
      auto flat = [](glm::vec3 d) { return glm::vec2(d.x, d.z); };
      while (e.next < corners.size() && glm::length(flat(corners[e.next] - e.feet)) < 0.25f) ++e.next;
      // Horizontal speed is set afresh each tick, while the vertical part carries over so that
      // gravity can build up.
      glm::vec3 v(0.0f, e.velocity.y, 0.0f);
      if (e.next < corners.size()) {
        // The loop above has skipped corners closer than 0.25 m, so the vector normalized here is
        // never zero. Its second component is the world's z.
        const glm::vec2 d = glm::normalize(flat(corners[e.next] - e.feet)) * kEnemySpeed;
        v.x = d.x;
        v.z = d.y;
      }
      v.y -= 9.8f * kDt;
      // The velocity left after sliding is stored, so a fall stopped by the ground does not keep
      // growing in the next tick.
      e.velocity = e.body->moveAndSlide(v, kDt);
      e.feet = e.body->position();

      pd::QueryFilter sight;
      // The ray starts 1.5 m above the feet, inside the enemy's own 1.8 m capsule, which therefore
      // has to be left out.
      sight.exclude = e.body->collider();
      const glm::vec3 from = e.feet + glm::vec3(0, 1.5f, 0);
      const glm::vec3 to = player + glm::vec3(0, kCentreHeight, 0);
      pd::RayHitInfo hit;
      // Only a hit on the player's collider counts as sight; another collider, or no hit at all,
      // counts as blocked.
      if (world_.raycast(from, to - from, glm::length(to - from), hit, sight) && hit.collider == player_->collider()) {
        ++rayHits_;
      } else {
        ++rayBlocked_;
      }
    }
    world_.step();
    ++tick_;
  }

  // Straight-line distance from start to present position, not the length walked; an enemy that
  // circles back adds little.
  double meanTravel() const {
    double total = 0;
    for (const Enemy& e : enemies_) total += glm::distance(e.start, e.feet);
    return enemies_.empty() ? 0.0 : total / static_cast<double>(enemies_.size());
  }
  long rayHits() const { return rayHits_; }
  double planSeconds() const { return planSeconds_; }
  long rayBlocked() const { return rayBlocked_; }

 private:
  struct Enemy {
    std::unique_ptr<pd::CharacterBody> body;
    glm::vec3 feet{0.0f}, start{0.0f}, offset{0.0f}, velocity{0.0f};
    pd::NavPath path;
    std::size_t next = 0;
  };
  // Declared before the bodies that were created in it, so it is destroyed after them.
  PhysicsWorld world_;
  std::shared_ptr<pd::NavMeshData> mesh_;
  std::unique_ptr<pd::NavQuery> query_;
  std::unique_ptr<pd::CharacterBody> player_;
  std::vector<Enemy> enemies_;
  long tick_ = 0;
  long rayHits_ = 0, rayBlocked_ = 0;
  double planSeconds_ = 0.0;
};

void BM_PeerSceneTick(benchmark::State& state) {
  PeerScene scene(static_cast<int>(state.range(0)));
  if (!scene.ready()) {
    state.SkipWithError("no navigation mesh");
    return;
  }
  for (int i = 0; i < kWarmupTicks; ++i) scene.tick();
  // The totals also hold the warm-up ticks, so their values at this point are subtracted from the
  // counters below.
  const long hits0 = scene.rayHits(), blocked0 = scene.rayBlocked();
  const double plan0 = scene.planSeconds();
  for (auto _ : state) scene.tick();
  const double rays = static_cast<double>(scene.rayHits() - hits0 + scene.rayBlocked() - blocked0);
  state.counters["ray_hit_share"] = rays > 0 ? static_cast<double>(scene.rayHits() - hits0) / rays : 0.0;
  state.counters["mean_travel_m"] = scene.meanTravel();
  state.counters["path_ms_per_tick"] =
      (scene.planSeconds() - plan0) * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PeerSceneTick)->Arg(10)->Arg(40)->Arg(100)->Arg(200)->Arg(400)->Iterations(kMeasuredTicks)->Unit(benchmark::kMillisecond);

// The seeded stream that laid the scene out; the rays continue it after the cubes.
struct Lcg {
  // The state wraps modulo 2^32 by unsigned arithmetic, which is part of the sequence. Dividing by
  // 2^32 gives a fraction from 0 up to but not including 1.
  std::uint32_t state;
  double range(double a, double b) {
    state = state * 1664525u + 1013904223u;
    return a + (b - a) * (static_cast<double>(state) / 4294967296.0);
  }
};

struct Rays {
  std::vector<glm::vec3> from, to;
  int redraws = 0;
  double coordinateSum = 0.0;
};

// Replays the layout draws (obstacles, spawns, cubes) to reach the ray part of the stream.
Rays makeRays(const std::vector<pd::bench::PeerLayout::Box>& boxes) {
  Lcg lcg{20240601u};
  struct Obstacle {
    double cx, cz, sx, sz;
  };
  std::vector<Obstacle> obstacles;
  while (obstacles.size() < 300) {
    const double sx = lcg.range(1, 4);
    // The height is not needed, but leaving out this draw would shift every later value.
    lcg.range(1, 4);
    const double sz = lcg.range(1, 4);
    const double cx = lcg.range(-95, 95), cz = lcg.range(-95, 95);
    // Keeps the player's circle clear. A 4 m by 4 m box has a half diagonal of 2.83 m, so its
    // centre is refused when between 19.17 and 40.83 m from the middle. A refused box has still
    // used up its five draws.
    if (std::abs(std::sqrt(cx * cx + cz * cz) - 30.0) < 0.5 * std::sqrt(sx * sx + sz * sz) + 8.0) continue;
    obstacles.push_back({cx, cz, sx, sz});
  }
  std::vector<std::pair<double, double>> spawns;
  while (spawns.size() < 100) {
    const double x = lcg.range(-95, 95), z = lcg.range(-95, 95);
    bool bad = false;
    for (const Obstacle& o : obstacles) {
      bad = bad || (std::abs(x - o.cx) < o.sx / 2 + 1.5 && std::abs(z - o.cz) < o.sz / 2 + 1.5);
    }
    // Compares squared distances, so 4.0 means that spawns are at least 2 m apart.
    for (const auto& [sx, sz] : spawns) bad = bad || (x - sx) * (x - sx) + (z - sz) * (z - sz) < 4.0;
    if (!bad) spawns.emplace_back(x, z);
  }
  // Each cube takes one draw for its side and two for its position, with no redraws, so 5,100
  // values are passed over.
  for (int i = 0; i < 1700; ++i) {
    lcg.range(0.25, 1);
    lcg.range(-98, 98);
    lcg.range(-98, 98);
  }
  // Inside a box or within 0.05 m of its surface. Neither this reading nor the grown-box one (which finds
  // 5,080) gives the layout file's 5,078, whatever the float widths; the ground is never that close to an
  // origin at least 0.1 m up. So the count and the sum are reported, not enforced.
  auto nearABox = [&boxes](glm::vec3 p) {
    for (const auto& b : boxes) {
      // Per axis, the distance outside the box, clamped to zero; a point inside gives a zero
      // vector and so counts as near.
      const glm::vec3 d = glm::max(glm::abs(p - b.centre) - b.half, glm::vec3(0.0f));
      if (glm::dot(d, d) <= 0.05f * 0.05f) return true;
    }
    return false;
  };
  Rays rays;
  while (rays.from.size() < 100000) {
    // Separate initializers run from left to right, which fixes the draw order as x, z, then y. As
    // arguments of one call they could be drawn in another order.
    const double ox = lcg.range(-100, 100), oz = lcg.range(-100, 100), oy = lcg.range(0.1, 2.5);
    const double h = lcg.range(0, 2 * 3.14159265358979323846), ey = lcg.range(0.1, 2.5);
    const glm::vec3 from(static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(oz));
    // Heading and target height are drawn before this test, so a refused origin uses up five
    // values, not three.
    if (nearABox(from)) {
      ++rays.redraws;
      continue;
    }
    const glm::vec3 to(static_cast<float>(ox + 50 * std::cos(h)), static_cast<float>(ey),
                       static_cast<float>(oz + 50 * std::sin(h)));
    rays.from.push_back(from);
    rays.to.push_back(to);
    // Adds the coordinates after rounding to float, as they are cast, so the sum describes the
    // rays really used.
    for (int k = 0; k < 3; ++k) rays.coordinateSum += static_cast<double>(from[k]) + static_cast<double>(to[k]);
  }
  return rays;
}

void BM_PeerRayCasts(benchmark::State& state) {
  const auto& l = layout();
  // The scene's own timeline: 3,120 ticks with enemies, then the 2,000-collider variant.
  PeerScene scene(static_cast<int>(state.range(0)));
  if (!scene.ready()) {
    state.SkipWithError("no navigation mesh");
    return;
  }
  // 120 + 3,000 ticks bring the scene to tick 3120, where the variant begins.
  for (int i = 0; i < kWarmupTicks + kMeasuredTicks; ++i) scene.tick();
  scene.becomeRayVariant(l.smallBoxes);
  PhysicsWorld& world = scene.world();
  std::vector<pd::bench::PeerLayout::Box> boxes = l.obstacles;
  // The cubes join the obstacles, because origins near either kind are redrawn; the ground is left
  // out.
  boxes.insert(boxes.end(), l.smallBoxes.begin(), l.smallBoxes.end());
  const Rays rays = makeRays(boxes);
  float firstTenError = 0.0f;
  for (std::size_t i = 0; i < l.firstRays.size(); ++i) {
    firstTenError = std::max({firstTenError, glm::length(rays.from[i] - l.firstRays[i].first),
                              glm::length(rays.to[i] - l.firstRays[i].second)});
  }
  // The library may call this function more than once in a process, so the flag keeps the stream
  // check to a single message.
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr, "rays: %d origin redraws (layout says %d), coordinate sum %.2f (layout says %.2f), "
                 "first 10 within %.2g m\n", rays.redraws, l.rayRedraws, rays.coordinateSum, l.raySum,
                 static_cast<double>(firstTenError));
  }
  long hits = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < rays.from.size(); ++i) {
      pd::RayHitInfo hit;
      const glm::vec3 d = rays.to[i] - rays.from[i];
      // The direction is not normalized; its length is passed separately as the reach, so the ray
      // ends at its target.
      hits += world.raycast(rays.from[i], d, glm::length(d), hit) ? 1 : 0;
    }
  }
  state.counters["rays_per_second"] =
      benchmark::Counter(static_cast<double>(rays.from.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["hit_share"] = static_cast<double>(hits) /
                                (static_cast<double>(rays.from.size()) * static_cast<double>(state.iterations()));
  state.counters["redraws"] = rays.redraws;
  state.counters["coordinate_sum"] = rays.coordinateSum;
  state.counters["expected_sum"] = l.raySum;
  state.counters["first_10_max_error"] = firstTenError;
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
// One run of the whole timeline; its five passes over the rays are the measurement.
BENCHMARK(BM_PeerRayCasts)->Arg(40)->Iterations(5)->Unit(benchmark::kMillisecond);

// The navigation bake from the colliders of the ground and the 300 obstacles.
void BM_PeerNavBake(benchmark::State& state) {
  PhysicsWorld world;
  addLevel(world, layout());
  std::shared_ptr<pd::NavMeshData> mesh;
  for (auto _ : state) {
    // Fresh geometry in each pass, so collecting it from the colliders is timed along with the
    // build.
    pd::NavGeometry g;
    pd::NavSystem::physicsSource(world)(g, 1u << kWorldLayer, pd::NavArea::Walkable);
    mesh = pd::NavMeshBuilder::build(g, pd::bench::peerSettings()).mesh;
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["polys"] = mesh ? mesh->polygonCount() : 0;
  state.counters["detail_tris"] = mesh ? mesh->detailTriangleCount() : 0;
}
BENCHMARK(BM_PeerNavBake)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
