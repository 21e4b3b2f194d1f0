/*
 * Drives a PhysicsWorld through the WorldTest fixture: a test places shapes, steps or queries the
 * world, then compares hits, poses, speeds and events with values worked out by hand. GoogleTest
 * builds a new fixture for each test, so colliders, ids and queued events don't carry over.
 * Queries see a collider as soon as it is added, moved, disabled or removed, with no step between.
 * Enter events come out of a step, while disabling or removing a collider inside a trigger queues
 * the exit at once. Taking the events empties the queue, so a check covers only what happened
 * since the previous take.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "WorldFixture.h"

namespace pd::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using K = PhysicsEventKind;

TEST_F(WorldTest, RaycastHonoursLayerMasksTriggersAndStartingInside) {
  // Along +x the faces toward the origin lie at 4.5 (near), 9.5 (far) and 1.5 (volume). The
  // trigger is closest, so it shows up as the hit whenever a filter wrongly lets it through.
  const ColliderId near = box({5, 0, 0}, glm::vec3(1), 1);
  const ColliderId far = box({10, 0, 0}, glm::vec3(1), 2);
  const ColliderId volume = box({2, 0, 0}, glm::vec3(1), 1, /*trigger=*/true);
  struct Case {
    uint32_t mask;
    bool hitTriggers;
    // A default id is not valid, so it stands for a ray that must miss.
    ColliderId expected;
  } cases[] = {
      {kAllLayers, false, near},
      {1u << 2, false, far},
      {1u << 1, true, volume},
      {1u << 3, false, {}},
  };
  for (const Case& c : cases) {
    RayHitInfo hit;
    QueryFilter f;
    f.layerMask = c.mask;
    f.hitTriggers = c.hitTriggers;
    // The direction has length 3: callers need not normalise it.
    const bool got = world.raycast({0, 0, 0}, {3, 0, 0}, 100, hit, f);
    EXPECT_EQ(got, c.expected.valid()) << "mask " << c.mask;
    if (got) {
      EXPECT_EQ(hit.collider, c.expected) << "mask " << c.mask;
    }
  }
  // Out of reach, and starting inside the near box: the ray leaves it and finds the far one.
  RayHitInfo hit;
  // The near face is at 4.5, so a reach of 4.4 stops 0.1 short. The trigger at 1.5 is within
  // reach, yet the default filter passes over it.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 4.4f, hit));
  // From the centre of the near box the far face is 9.5 - 5 = 4.5 away, the distance expected
  // below.
  ASSERT_TRUE(world.raycast({5, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The caster's own collider can be skipped.
  QueryFilter self;
  self.exclude = near;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit, self));
  EXPECT_EQ(hit.collider, far);
}

TEST_F(WorldTest, RaycastReportsPointNormalAndDistanceOnEveryShape) {
  ColliderDesc capsule;
  capsule.shape.kind = ShapeKind::Capsule;
  // Height counts the round caps: 3.0 puts the top at 1.5 above the centre, not at 1.5 plus the
  // radius.
  capsule.shape.radius = 0.5f;
  capsule.shape.height = 3.0f;
  ColliderDesc mesh;
  mesh.shape.kind = ShapeKind::Mesh;
  mesh.shape.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // Both triangles are wound so that the cross product of their edges points to +y, which agrees
  // with the upward normal expected below.
  mesh.shape.indices = {0, 2, 1, 0, 3, 2};
  ColliderDesc field;
  field.shape.kind = ShapeKind::Heightfield;
  field.shape.columns = 3;
  field.shape.rows = 3;
  field.shape.cellSize = 2.0f;
  field.shape.heights = {1, 1, 1, 1, 1, 1, 1, 1, 1};  // flat at 1 above its origin, 4 x 4 m
  ColliderDesc rotated;
  // Half of the 4 m side points up after the turn, so the top is at 2.0. A cast that ignored the
  // rotation would report 0.5.
  rotated.shape.size = {4, 1, 1};
  Pose turned = at({40, 0, 0});
  turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // the long side stands up

  world.addCollider(capsule, at({10, 0, 0}));
  world.addCollider(mesh, at({20, 2, 0}));
  // The ray at x = 30, z = 0 comes down 1 m from the field's origin on both axes, the middle of a
  // 2 m cell and not a sample point.
  world.addCollider(field, at({29, 0, -1}));
  world.addCollider(rotated, turned);
  sphere({0, 0, 0}, 1.0f);
  Pose scaled = at({50, 0, 0});
  // Scale applies to the shape: a default box of side 1 stretched three times in y has its top at
  // 1.5.
  scaled.scale = {1, 3, 1};
  ColliderDesc unit;
  world.addCollider(unit, scaled);

  struct Case {
    float x;
    float topY;
  } cases[] = {{0, 1.0f}, {10, 1.5f}, {20, 2.0f}, {30, 1.0f}, {40, 2.0f}, {50, 1.5f}};
  for (const Case& c : cases) {
    RayHitInfo hit;
    // The shapes stand 10 m apart, so each vertical ray can meet just one of them. At x = 20 the
    // mesh lies at y = 2 and the distance is 10 - 2 = 8.
    ASSERT_TRUE(world.raycast({c.x, 10, 0}, {0, -1, 0}, 100, hit)) << "x=" << c.x;
    EXPECT_NEAR(hit.point.y, c.topY, 1e-3f) << "x=" << c.x;
    EXPECT_NEAR(hit.distance, 10 - c.topY, 1e-3f) << "x=" << c.x;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "x=" << c.x;
  }
  // From the side: a capsule's normal points back at the ray.
  RayHitInfo hit;
  // At y = 0.2 the ray meets the straight part of the capsule, which runs from -1 to 1, so the
  // normal has no vertical share and the hit is one radius before the axis.
  ASSERT_TRUE(world.raycast({10, 0.2f, -5}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(WorldTest, RemovedColliderLeavesQueriesAndItsIdGoesStale) {
  const ColliderId near = box({5, 0, 0}, glm::vec3(1));
  const ColliderId far = box({10, 0, 0}, glm::vec3(1));
  ASSERT_TRUE(world.removeCollider(near));
  EXPECT_FALSE(world.contains(near));
  // Removing twice is harmless and reports false the second time.
  EXPECT_FALSE(world.removeCollider(near));
  RayHitInfo hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, far);
  // The freed slot is reused under a new generation: the old id still names nothing.
  const ColliderId reused = box({5, 0, 0}, glm::vec3(1));
  EXPECT_EQ(reused.index, near.index);
  EXPECT_NE(reused, near);
  EXPECT_FALSE(world.contains(near));
  // The stale id shares its slot index with the reused box. If the generation were not checked,
  // that box would move around the ray's start, be passed over as a shape the ray starts in, and
  // the far box would be hit instead.
  world.setPose(near, at({0, 0, 0}));  // a stale id changes nothing
  ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, reused);
  // Disabled colliders are out of queries too, until enabled again.
  world.setEnabled(reused, false);
  ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, far);
}

TEST_F(WorldTest, BadInputIsRefused) {
  PhysicsError error = PhysicsError::None;
  ColliderDesc d;
  // Layers run from 0 to 31, one for each bit of the 32-bit mask, so 32 is the first bad value.
  d.layer = 32;
  EXPECT_FALSE(world.addCollider(d, {}, &error).valid());
  EXPECT_EQ(error, PhysicsError::BadLayer);
  ColliderDesc flat;
  // A box with no height has no volume and counts as a bad shape.
  flat.shape.size = {1, 0, 1};
  ColliderDesc mesh;
  mesh.shape.kind = ShapeKind::Mesh;
  mesh.shape.vertices = {{0, 0, 0}, {1, 0, 0}};
  mesh.shape.indices = {0, 1, 2};  // index out of range
  ColliderDesc field;
  field.shape.kind = ShapeKind::Heightfield;
  field.shape.columns = field.shape.rows = 2;
  field.shape.heights = {0, 0, 0};  // one sample short
  for (const ColliderDesc* bad : {&flat, &mesh, &field}) {
    EXPECT_FALSE(world.addCollider(*bad, {}, &error).valid());
    EXPECT_EQ(error, PhysicsError::BadShape);
  }
  // A refused add leaves nothing behind, whichever check turned it down.
  EXPECT_EQ(world.colliderCount(), 0u);
  RayHitInfo hit;
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 10, hit));  // no direction
  // The fourth sample completes the 2 x 2 grid, so the same description is now accepted. It still
  // can't carry a body: heightfields get the same refusal as meshes.
  field.shape.heights.push_back(0);
  const ColliderId terrain = world.addCollider(field, {});
  EXPECT_EQ(world.attachBody(terrain, {}), PhysicsError::MeshOnBody);
  // Numbers that are not finite never reach the simulation.
  const float nan = std::nanf("");
  EXPECT_FALSE(world.addCollider({}, at({nan, 0, 0}), &error).valid());
  EXPECT_EQ(error, PhysicsError::BadPose);
  const ColliderId crate = box({0, 5, 0}, glm::vec3(1));
  // A pose with one bad number is dropped whole and the collider keeps its last good one, here y =
  // 5.
  world.setPose(crate, at({0, nan, 0}));
  EXPECT_FLOAT_EQ(world.pose(crate).position.y, 5.0f);
  EXPECT_FALSE(world.raycast({nan, 0, 0}, {0, 1, 0}, 10, hit));
  ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider, crate);
}

TEST_F(WorldTest, DragSetsTheFallingSpeed) {
  ground();
  // In the 12 s of this test the heavy-drag crate sinks roughly 108 m, so from 500 m it is still
  // in the air at the last check.
  const ColliderId heavyDrag = crate({0, 500, 0}, 1.0f);
  const ColliderId lightDrag = crate({10, 500, 0}, 0.3f);
  const ColliderId noDrag = crate({20, 500, 0}, 0.0f);
  const int n = 120;
  steps(n);
  // Expected speed after n steps of v = (v + g dt) / (1 + drag dt).
  auto expected = [&](float drag) {
    const float dt = world.settings().fixedStep;
    float v = 0;
    // Gravity is added first and drag then divides, so the speed settles where v = g / drag. With
    // drag 1 this gives about 8.5 m/s after 2 s, with drag 0.3 about 14.7.
    for (int i = 0; i < n; ++i) v = (v + 9.81f * dt) / (1 + drag * dt);
    return v;
  };
  EXPECT_NEAR(-world.velocity(heavyDrag).y, expected(1.0f), 0.02f);
  EXPECT_NEAR(-world.velocity(lightDrag).y, expected(0.3f), 0.02f);
  // 120 steps of 1/60 s are 2 s of free fall.
  EXPECT_NEAR(-world.velocity(noDrag).y, 9.81f * 2.0f, 0.02f);
  EXPECT_LT(-world.velocity(heavyDrag).y, -world.velocity(lightDrag).y - 3.0f);
  // Near terminal speed g / drag after a long fall.
  steps(600);
  EXPECT_NEAR(-world.velocity(heavyDrag).y, 9.81f, 0.3f);
}

TEST_F(WorldTest, LandingSendsOneCollisionEnter) {
  const ColliderId floor = ground();
  const ColliderId c = crate({0, 3, 0});
  // Two seconds of falling take it down about 20 m, to around y = 10.
  const ColliderId other = crate({10, 30, 0});  // still falling, touches nothing
  std::vector<PhysicsEvent> enters;
  for (int i = 0; i < 120; ++i) {
    world.step();
    // Events are taken after each step and summed over the whole run, so a repeated enter while
    // the crate rests would be counted too.
    for (auto& e : world.takeEvents())
      if (e.kind == K::CollisionEnter) enters.push_back(e);
  }
  ASSERT_EQ(enters.size(), 1u);
  // Which collider is a and which is b is left open, so the pair is compared in sorted order.
  EXPECT_EQ(std::min(enters[0].a, enters[0].b), std::min(floor, c));
  EXPECT_EQ(std::max(enters[0].a, enters[0].b), std::max(floor, c));
  // The normal points toward a; the crate was falling at about sqrt(2 g h).
  const glm::vec3 towardCrate = enters[0].a == c ? enters[0].normal : -enters[0].normal;
  EXPECT_GT(towardCrate.y, 0.9f);
  // The centre drops from 3 to 0.5, so h = 2.5 and the impact speed is about 7 m/s. The tolerance
  // allows for the speed being sampled at whole steps.
  EXPECT_NEAR(glm::length(enters[0].relativeVelocity), std::sqrt(2 * 9.81f * 2.5f), 0.6f);
  EXPECT_NEAR(world.pose(c).position.y, 0.5f, 0.05f);
  EXPECT_NE(other, c);
  EXPECT_LT(world.pose(other).position.y, 30.0f);
  // Long after it came to rest, taking the floor away lets it fall again.
  steps(300);
  world.setEnabled(floor, false);
  // Half a second of free fall is about 1.2 m, enough to bring the centre from 0.5 to below zero.
  steps(30);
  EXPECT_LT(world.pose(c).position.y, 0.0f);
}

TEST_F(WorldTest, LayerMatrixAndIgnoredPairsLetBodiesPass) {
  const ColliderId floor = ground(4);
  const ColliderId onOtherLayer = crate({0, 2, 0}, 0, 3);
  const ColliderId ignoring = crate({5, 2, 0});
  const ColliderId resting = crate({10, 2, 0});
  world.setLayersCollide(3, 4, false);
  world.ignoreCollision(ignoring, floor);
  // Both the pair and the layers are asked for in the reverse order of the calls above: the rules
  // are symmetric.
  EXPECT_TRUE(world.isIgnored(floor, ignoring));
  EXPECT_FALSE(world.layersCollide(4, 3));
  steps(90);
  // Unhindered, 1.5 s of falling covers about 11 m, far past the floor. The third crate shows that
  // the floor still holds everything else.
  EXPECT_LT(world.pose(onOtherLayer).position.y, -1.0f);
  EXPECT_LT(world.pose(ignoring).position.y, -1.0f);
  EXPECT_NEAR(world.pose(resting).position.y, 0.5f, 0.05f);
  // Ray casts are not subject to the pair list or the matrix.
  RayHitInfo hit;
  ASSERT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 100, hit, {.layerMask = 1u << 4}));
  EXPECT_EQ(hit.collider, floor);
}

TEST_F(WorldTest, TriggersPairEnterAndExitOnce) {
  // Two overlapping triggers, one of them moved by the game into and out of the other.
  const ColliderId zone = box({0, 0, 0}, glm::vec3(4), 0, true);
  const ColliderId probe = sphere({10, 0, 0}, 0.5f, 0, true);
  const ColliderId scenery = box({-1, 0, 0}, glm::vec3(1));  // static inside the zone: never reported
  steps(2);
  EXPECT_THAT(drain(), IsEmpty());
  // The zone ends at x = 2 and the probe now spans 1 to 2, so they overlap. Several steps follow,
  // yet one enter is expected: staying inside is not reported again.
  world.setPose(probe, at({1.5f, 0, 0}));
  steps(3);
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerEnter, zone, probe)));
  world.setPose(probe, at({10, 0, 0}));
  steps(3);
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerExit, zone, probe)));
  EXPECT_TRUE(world.contains(scenery));
}

TEST_F(WorldTest, TriggerOverlapIsExactForEachShapePair) {
  // Probes placed just inside and just outside a trigger's face at x = 1, for each kind of trigger.
  struct Case {
    const char* what;
    ShapeKind zone;
    float degrees;  // zone turned about Y (a box turned 90 degrees keeps its face at x = 1)
    ShapeKind probe;
  } cases[] = {
      {"box/box", ShapeKind::Box, 0, ShapeKind::Box},
      {"turned box/box", ShapeKind::Box, 90, ShapeKind::Box},
      {"box/sphere", ShapeKind::Box, 0, ShapeKind::Sphere},
      {"sphere/capsule", ShapeKind::Sphere, 0, ShapeKind::Capsule},
      {"box/capsule", ShapeKind::Box, 0, ShapeKind::Capsule},
      {"capsule/box", ShapeKind::Capsule, 0, ShapeKind::Box},
  };
  for (const Case& c : cases) {
    for (float gap : {-0.05f, 0.05f}) {
      // A new world for each case keeps earlier shapes and their events out of the count.
      PhysicsWorld w;
      ColliderDesc zone;
      zone.isTrigger = true;
      zone.shape.kind = c.zone;
      // All dimensions are filled in, and each kind uses its own: half of 2 for the box, radius 1
      // for the sphere and capsule. All of them reach x = 1.
      zone.shape.size = glm::vec3(2);
      zone.shape.radius = 1;
      zone.shape.height = 4;
      Pose zp;
      zp.rotation = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0));
      w.addCollider(zone, zp);
      ColliderDesc probe;
      probe.shape.kind = c.probe;
      probe.shape.size = glm::vec3(1);
      probe.shape.radius = 0.5f;
      probe.shape.height = 1.0f;
      // Each probe extends 0.5 toward the zone. A gap of -0.05 puts its edge at 0.95, inside, and
      // +0.05 puts it at 1.05, clear of the face.
      const ColliderId p = w.addCollider(probe, at({1.5f + gap, 0, 0}));
      // Two static colliders are not paired, so the probe must be marked mobile for the trigger to
      // notice it. It needs no body for that.
      w.setMobile(p, true);
      w.step();
      EXPECT_EQ(w.takeEvents().size(), gap < 0 ? 1u : 0u) << c.what << " gap " << gap;
    }
  }
}

TEST_F(WorldTest, SwitchingOffInsideATriggerSendsTheExitAtOnce) {
  const ColliderId zone = box({0, 0, 0}, glm::vec3(4), 0, true);
  const ColliderId guard = box({0, 0, 0}, glm::vec3(1));
  world.setMobile(guard, true);
  const ColliderId other = box({0.5f, 0, 0}, glm::vec3(1));
  world.setMobile(other, true);
  world.step();
  // The guard and the other box also overlap each other, but neither is a trigger, so only their
  // pairs with the zone are reported.
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerEnter, zone, guard), ev(K::TriggerEnter, zone, other)));
  world.setEnabled(guard, false);
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerExit, zone, guard)));  // before any step
  world.step();
  // The exit was already sent when the guard was switched off, and the step must not send it
  // again.
  EXPECT_THAT(drain(), IsEmpty());
  world.setEnabled(guard, true);
  world.step();
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerEnter, zone, guard)));
  // Removing the zone itself ends every pair it had.
  world.removeCollider(zone);
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerExit, zone, guard), ev(K::TriggerExit, zone, other)));
  // An ignored pair never enters.
  const ColliderId zone2 = box({0, 0, 0}, glm::vec3(4), 0, true);
  world.ignoreCollision(zone2, guard);
  world.step();
  EXPECT_THAT(drain(), ElementsAre(ev(K::TriggerEnter, zone2, other)));
}

TEST_F(WorldTest, OverlapSphereFindsWhatItTouches) {
  const ColliderId a = box({2, 0, 0}, glm::vec3(1));         // face at 1.5
  const ColliderId b = sphere({0, 0, 2.2f}, 0.5f, 1);        // surface at 1.7
  const ColliderId volume = box({0, 0, -1}, glm::vec3(1), 0, true);
  box({0, 0, 5}, glm::vec3(1));                               // too far
  ColliderDesc field;
  field.shape.kind = ShapeKind::Heightfield;
  field.shape.columns = field.shape.rows = 2;
  field.shape.cellSize = 10;
  field.shape.heights = {-1.9f, -1.9f, -1.9f, -1.9f};
  const ColliderId terrain = world.addCollider(field, at({-5, 0, -5}));
  std::vector<ColliderId> found;
  // All distances are to surfaces: a at 1.5, b at 2.2 - 0.5 = 1.7 and the terrain 1.9 below are
  // within 2. The volume is nearer still but is a trigger, which the default filter leaves out.
  world.overlapSphere({0, 0, 0}, 2.0f, found);
  EXPECT_THAT(found, ::testing::UnorderedElementsAre(a, b, terrain));
  // The list still holds the three earlier hits, so expecting b alone shows that a query replaces
  // its contents.
  world.overlapSphere({0, 0, 0}, 2.0f, found, {.layerMask = 1u << 1});
  EXPECT_THAT(found, ElementsAre(b));
  world.overlapSphere({0, 0, 0}, 1.0f, found, {.hitTriggers = true});
  EXPECT_THAT(found, ElementsAre(volume));
}

TEST_F(WorldTest, AdvanceRunsFixedStepsAndDropsAStall) {
  EXPECT_EQ(world.advance(0.1f), 6);
  // Half a step is too little to run but is kept, so the next half completes one step.
  EXPECT_EQ(world.advance(1.0f / 120), 0);
  EXPECT_EQ(world.advance(1.0f / 120), 1);
  // Ten seconds would need 600 steps. The cap cuts that short and the rest is thrown away, as the
  // zero from the next call shows.
  EXPECT_EQ(world.advance(10.0f), world.settings().maxStepsPerAdvance);
  EXPECT_EQ(world.advance(0.0f), 0);
  // 6 + 0 + 1 + the cap + 0 steps make 15, so this line also depends on a default cap of 8.
  EXPECT_NEAR(world.simulatedTime(), 15.0 / 60.0, 1e-6);
}

}  // namespace pd::test
