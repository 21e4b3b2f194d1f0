#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/physics/CharacterBody.h"

namespace pd::test {

namespace {

constexpr float kRadius = 0.4f, kHeight = 1.8f;  // a standing character: caps 0.5 m from the centre

struct Target {
  ShapeKind kind;
  glm::vec3 size;  // box: full extents
  float radius;    // sphere, capsule
  float yaw;       // degrees about Y
};

struct Case {
  const char* what;
  Target target;
  glm::vec3 from, motion;
  bool hits;
  float distance;  // along the motion, metres
  glm::vec3 normal;
  bool againstBullet;  // a start in touch is only checked on the exact path
};

const Target kCube{ShapeKind::Box, glm::vec3(2.0f), 0.0f, 0.0f};
const Target kTurnedCube{ShapeKind::Box, glm::vec3(2.0f), 0.0f, 45.0f};
const Target kPillar{ShapeKind::Capsule, glm::vec3(0.0f), 0.4f, 0.0f};
const Target kBall{ShapeKind::Sphere, glm::vec3(0.0f), 0.5f, 0.0f};

glm::vec3 unit(glm::vec3 v) { return glm::normalize(v); }

}  // namespace

class CapsuleSweepTest : public WorldTest {
 protected:
  /// Adds the target at the origin, upright, or tipped a hair so that Bullet's convex cast handles it.
  ColliderId place(const Target& t, bool tipped) {
    ColliderDesc d;
    d.shape.kind = t.kind;
    d.shape.size = t.size;
    d.shape.radius = t.radius;
    d.shape.height = kHeight;
    Pose p;
    p.rotation = glm::angleAxis(glm::radians(t.yaw), glm::vec3(0, 1, 0));
    if (tipped) p.rotation = glm::angleAxis(0.002f, glm::vec3(1, 0, 0)) * p.rotation;
    return world.addCollider(d, p);
  }
};

// Characters meet boxes, pillars and balls on faces, edges, corners and caps; the exact answers are worked
// out by hand, and Bullet's convex cast against the same shape tipped by 0.1 degree must agree with them
// (within what its 4 cm rounding of box edges and corners costs).
TEST_F(CapsuleSweepTest, ExactSweepsMatchHandWorkedTouchesAndBulletsCast) {
  const float corner = std::sqrt(4.25f);  // lower cap centre to the cube's top corner in the corner case
  const std::vector<Case> cases = {
      {"walks into a face", kCube, {-3, 0, 0}, {4, 0, 0}, true, 1.6f, {-1, 0, 0}, true},
      {"walks into an upright edge", kCube, {-3, 0.7f, -3}, unit({1, 0, 1}) * 4.0f, true,
       2.0f * std::sqrt(2.0f) - 0.4f, unit({-1, 0, -1}), true},
      {"drops onto the top", kCube, {0.5f, 3, 0.2f}, {0, -3, 0}, true, 1.1f, {0, 1, 0}, true},
      {"drops onto a top corner", kCube, {-2, 3, -2}, unit({1, -1.5f, 1}) * 3.0f, true, corner - 0.4f,
       -unit({1, -1.5f, 1}), true},
      {"passes beside", kCube, {-3, 0, 1.5f}, {6, 0, 0}, false, 0, {}, true},
      {"meets the edge of a turned cube", kTurnedCube, {-3, 0, 0}, {4, 0, 0}, true, 3.0f - std::sqrt(2.0f) - 0.4f,
       {-1, 0, 0}, true},
      {"touching and pushing in", kCube, {-1.4f, 0, 0}, {1, 0, 0}, true, 0.0f, {-1, 0, 0}, false},
      {"touching and stepping back", kCube, {-1.4f, 0, 0}, {-1, 0, 0}, false, 0, {}, false},
      {"touching and sliding along", kCube, {-1.4f, 0, 0}, {0, 0, 1}, false, 0, {}, false},
      {"walks into a pillar", kPillar, {-3, 0, 0}, {4, 0, 0}, true, 2.2f, {-1, 0, 0}, true},
      {"lands on a pillar's cap", kPillar, {0.3f, 4, 0}, {0, -4, 0}, true, 4.0f - (1.0f + std::sqrt(0.55f)),
       glm::vec3(0.3f, std::sqrt(0.55f), 0) / 0.8f, true},
      {"walks into a ball", kBall, {-3, 0.2f, 0}, {4, 0, 0}, true, 2.1f, {-1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    for (bool tipped : {false, true}) {
      if (tipped && !c.againstBullet) continue;
      const ColliderId id = place(c.target, tipped);
      const std::string label = std::string(c.what) + (tipped ? " (Bullet)" : " (exact)");
      SweepHitInfo hit;
      const bool found = world.sweepCapsule(c.from, kRadius, kHeight, c.motion, hit);
      ASSERT_EQ(found, c.hits) << label;
      if (found) {
        const float tolerance = tipped ? 0.035f : 1e-4f;
        const float length = glm::length(c.motion);
        EXPECT_EQ(hit.collider, id) << label;
        EXPECT_NEAR(hit.fraction * length, c.distance, tolerance) << label;
        EXPECT_GT(glm::dot(hit.normal, c.normal), tipped ? 0.98f : 0.9999f) << label;
        // The touching point lies on the capsule where it stopped.
        const glm::vec3 centre = c.from + c.motion * hit.fraction;
        const glm::vec3 axis(centre.x, std::clamp(hit.point.y, centre.y - 0.5f, centre.y + 0.5f), centre.z);
        EXPECT_NEAR(glm::distance(hit.point, axis), kRadius, tipped ? 0.05f : 1e-3f) << label;
      }
      world.removeCollider(id);
    }
  }
}

// The push-out solves the same shapes exactly: out of the nearest face of a box, and sideways away from
// another character standing in the same spot.
TEST_F(CapsuleSweepTest, PushOutLeavesBoxesAndPillarsByTheShortestWay) {
  const ColliderId cube = place(kCube, false);
  glm::vec3 push = world.depenetrateCapsule({-1.2f, 0.3f, 0.5f}, kRadius, kHeight);
  EXPECT_NEAR(push.x, -0.2f - 1e-3f, 1e-4f);
  EXPECT_NEAR(push.y, 0.0f, 1e-5f);
  EXPECT_NEAR(push.z, 0.0f, 1e-5f);
  // Deep inside: out through the top, the nearest way for a centre 0.1 m under it.
  push = world.depenetrateCapsule({0.2f, 1.4f, 0.3f}, kRadius, kHeight);
  EXPECT_NEAR(push.y, 0.9f - 0.4f + 1e-3f, 1e-3f);
  world.removeCollider(cube);

  place(kPillar, false);
  push = world.depenetrateCapsule({0.5f, 0.2f, 0.0f}, kRadius, kHeight);
  EXPECT_NEAR(push.x, 0.3f + 1e-3f, 1e-4f);
  EXPECT_NEAR(glm::length(glm::vec2(push.y, push.z)), 0.0f, 1e-5f);
}

// A level's worth of scenery added and then mostly taken away makes the world rebuild its trees on its
// own; what is left still stops rays and walkers, and scenery moved by hand is still where crates land.
TEST_F(CapsuleSweepTest, BulkChangesKeepQueriesAndSimulationRight) {
  ground();
  std::vector<ColliderId> row;
  for (int i = 0; i < 400; ++i) row.push_back(box({float(i) * 2.0f, 1.0f, 10.0f}, glm::vec3(1.0f, 2.0f, 1.0f)));
  RayHitInfo ray;
  ASSERT_TRUE(world.raycast({-5, 1, 10}, {1, 0, 0}, 1000, ray));
  EXPECT_EQ(ray.collider, row[0]);
  for (int i = 0; i < 300; ++i) world.removeCollider(row[i]);
  ASSERT_TRUE(world.raycast({-5, 1, 10}, {1, 0, 0}, 1000, ray));
  EXPECT_EQ(ray.collider, row[300]);
  EXPECT_NEAR(ray.point.x, 599.5f, 1e-3f);
  SweepHitInfo sweep;
  ASSERT_TRUE(world.sweepCapsule({590, 1, 10}, kRadius, kHeight, {20, 0, 0}, sweep));
  EXPECT_EQ(sweep.collider, row[300]);

  // A shelf carries a crate; slid away by hand, it leaves the crate to fall to the ground.
  const ColliderId shelf = box({0, 2.0f, 0}, {2, 0.2f, 2});
  const ColliderId parcel = crate({0, 2.8f, 0});
  steps(60);
  EXPECT_NEAR(world.pose(parcel).position.y, 2.6f, 0.05f);
  world.setPose(shelf, at({10, 2.0f, 0}));
  steps(90);
  EXPECT_NEAR(world.pose(parcel).position.y, 0.5f, 0.05f);
}

// A walker's push-out and sweeps at one spot share one look at what is around it; whatever changes in the
// world between two of them must show in the second.
TEST_F(CapsuleSweepTest, QueriesAtOneSpotSeeWhatChangedBetweenThem) {
  ground();
  struct Case {
    const char* what;
    glm::vec2 start;  // x and height of the box at first: x 1 is in the walker's way, -30 well clear of it
    bool startsOn;
    std::function<void(ColliderId&, glm::vec3 way)> change;
  };
  const glm::vec2 inWay(1.0f, 0.5f), clear(-30.0f, 0.5f);
  const std::vector<Case> cases = {
      {"added", clear, true, [&](ColliderId&, glm::vec3 way) { box(way, glm::vec3(1.0f)); }},
      {"removed", inWay, true, [&](ColliderId& b, glm::vec3) { world.removeCollider(b); }},
      {"moved into the way", clear, true, [&](ColliderId& b, glm::vec3 way) { world.setPose(b, at(way)); }},
      {"moved out of the way", inWay, true,
       [&](ColliderId& b, glm::vec3 way) { world.setPose(b, at(way - glm::vec3(31, 0, 0))); }},
      {"switched off", inWay, true, [&](ColliderId& b, glm::vec3) { world.setEnabled(b, false); }},
      {"switched on", inWay, false, [&](ColliderId& b, glm::vec3) { world.setEnabled(b, true); }},
      {"fell into the way", {1.0f, 4.5f}, true,
       [&](ColliderId& b, glm::vec3) {
         ASSERT_EQ(world.attachBody(b, BodyDesc{}), PhysicsError::None);
         steps(90);
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const float z = 10.0f * float(i);
    const glm::vec3 walker(0.0f, 0.91f, z), way(1.0f, 0.5f, z);
    ColliderId b = box({c.start.x, c.start.y, z}, glm::vec3(1.0f));
    if (!c.startsOn) world.setEnabled(b, false);
    SweepHitInfo hit;
    const bool before = world.sweepCapsule(walker, kRadius, kHeight, {0.5f, 0, 0}, hit);
    c.change(b, way);
    const bool after = world.sweepCapsule(walker, kRadius, kHeight, {0.5f, 0, 0}, hit);
    EXPECT_NE(before, after);
    if (after) {
      EXPECT_NEAR(hit.fraction * 0.5f, 0.1f, 1e-3f);
    }
  }

  // Scenery slid onto a walker between its push-outs is pushed out of at the next one.
  const glm::vec3 walker(0.0f, 0.91f, -20.0f);
  const ColliderId crate = box({-30.0f, 0.5f, -20.0f}, glm::vec3(1.0f));
  EXPECT_EQ(world.depenetrateCapsule(walker, kRadius, kHeight), glm::vec3(0.0f));
  world.setPose(crate, at({0.6f, 0.5f, -20.0f}));
  EXPECT_NEAR(world.depenetrateCapsule(walker, kRadius, kHeight).x, -0.3f - 1e-3f, 1e-4f);
}

}  // namespace pd::test
