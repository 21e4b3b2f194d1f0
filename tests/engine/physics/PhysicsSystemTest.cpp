/*
 * Runs physics through a whole engine: scene objects carry colliders, bodies and movers, and time
 * passes by frames or by seconds of game time. A Toucher on an object logs the notifications it
 * receives, so a test can compare the full sequence heard by each side of a contact. Colliders
 * join the world at the next step or query, which is why many tests run a frame before the change
 * they are about. Other tests put questions to the world through Physics or load objects from
 * scene text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace pd::test {

/// Writes every physics notification it gets as "enter:Other", "exit:Other" or "hit:Other".
class Toucher : public Component {
  PD_COMPONENT(Toucher)
 public:
  // Kept in order of arrival and never cleared, so comparing the whole list also proves that
  // nothing was sent twice.
  std::vector<std::string> seen;
  // A reference that is empty or no longer leads to a collider gives "?", so logging never follows
  // a null pointer.
  static std::string nameOf(const Ref<Object>& collider) {
    Collider* c = collider.as<Collider>().get();
    return c ? c->object().name() : "?";
  }
  void onTriggerEnter(Ref<Object> other) override { seen.push_back("enter:" + nameOf(other)); }
  void onTriggerExit(Ref<Object> other) override { seen.push_back("exit:" + nameOf(other)); }
  void onCollisionEnter(const Collision& c) override {
    seen.push_back("hit:" + (c.other ? c.other->name() : std::string("?")));
    lastNormal = c.normal;
  }
  glm::vec3 lastNormal{0.0f};
};
PD_REGISTER(Toucher) {}

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SystemTest : public ::testing::Test {
 protected:
  // The world owns the object; the returned reference is good only until the object is destroyed.
  // Without a Rigidbody added by the test, it is a plain collider that moves only when code moves
  // it.
  SceneObject& thing(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false, int layer = 0) {
    SceneObject& o = engine.world().create(name);
    o.setPosition(pos);
    o.setLayer(layer);
    auto& c = o.addComponent<Collider>();
    c.size = size;  // set after adding: the collider joins the world with it at the next step
    c.isTrigger = trigger;
    o.addComponent<Toucher>();
    return o;
  }
  // Only for objects made by thing(), which have a Toucher; the pointer is followed unchecked.
  static std::vector<std::string>& seen(SceneObject& o) { return o.getComponent<Toucher>()->seen; }
  void seconds(double s) { engine.advanceGameTime(s); }
  // Each test gets its own engine, so objects and ignored pairs do not carry over to the next.
  Engine engine;
};

TEST_F(SystemTest, BodyFallsLandsAndBothSidesHearTheCollision) {
  SceneObject& ground = thing("Ground", {0, -0.5f, 0}, {200, 1, 200});
  ground.setTag("Terrain");
  SceneObject& crate = thing("Crate", {0, 3, 0}, glm::vec3(1));
  crate.addComponent<Rigidbody>();
  // The crate drops 2.5 m in about 0.7 s and rests for the remainder. The single "hit" in each
  // list shows that lying in contact is not reported again.
  seconds(2.0);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
  EXPECT_THAT(seen(crate), ElementsAre("hit:Ground"));
  EXPECT_THAT(seen(ground), ElementsAre("hit:Crate"));
  EXPECT_GT(crate.getComponent<Toucher>()->lastNormal.y, 0.9f);   // toward the crate
  EXPECT_LT(ground.getComponent<Toucher>()->lastNormal.y, -0.9f);  // toward the ground
  // A paused game does not move bodies.
  crate.setPosition({0, 5, 0});
  // Real time runs through the time scale: one second at scale 0 gives no game time, so the crate
  // stays at the height it was just set to.
  engine.setTimeScale(0);
  engine.advanceRealTime(1.0);
  EXPECT_FLOAT_EQ(crate.position().y, 5.0f);
}

TEST_F(SystemTest, DragSetByCodeMidFallChangesTheSpeed) {
  SceneObject& slow = engine.world().create("Slow");
  SceneObject& fast = engine.world().create("Fast");
  fast.setPosition({5, 0, 0});
  auto& a = slow.addComponent<Rigidbody>();  // no collider: it falls and drags, touching nothing
  a.drag = 1.0f;
  fast.addComponent<Collider>();
  auto& b = fast.addComponent<Rigidbody>();
  b.drag = 1.0f;
  seconds(1.0);
  // Written straight to the field in mid-fall, so the simulation has to pick up the new value at a
  // later step.
  b.drag = 0.3f;  // the boost button lowers the drag
  seconds(4.0);
  // With drag 1 the speed levels off near 9.81 / 1 m/s. With 0.3 the limit is about 32.7, and four
  // seconds bring the second body to roughly 25, well over the 8 m/s margin.
  EXPECT_NEAR(-a.velocity.y, 9.81f, 0.6f);
  EXPECT_GT(-b.velocity.y, -a.velocity.y + 8.0f);
  EXPECT_LT(fast.position().y, slow.position().y - 10.0f);
}

TEST_F(SystemTest, BodyAddedLaterHoldsStillWhileKinematicThenFalls) {
  SceneObject& arrow = thing("Arrow", {0, 5, 0}, {0.1f, 0.1f, 1});
  engine.frame();  // a plain collider first, as an arrow stuck in a pickup
  auto& body = arrow.addComponent<Rigidbody>();
  body.isKinematic = true;
  seconds(0.5);
  EXPECT_FLOAT_EQ(arrow.position().y, 5.0f);
  arrow.setPosition({1, 5, 0});  // carried by its parent
  engine.frame();
  body.isKinematic = false;       // let go: it falls from where it was carried
  // Half a second of free fall is about 1.2 m and 4.9 m/s, from a height of 5: enough for both
  // limits below.
  seconds(0.5);
  EXPECT_NEAR(arrow.position().x, 1.0f, 1e-3f);
  EXPECT_LT(arrow.position().y, 4.0f);
  EXPECT_LT(body.velocity.y, -3.0f);
  // Removing the body leaves the collider where the body left it.
  const float y = arrow.position().y;
  // Destroys the Rigidbody component alone; the object and its collider live on.
  engine.world().destroy(&body);
  seconds(0.5);
  EXPECT_FLOAT_EQ(arrow.position().y, y);
  RaycastHit hit;
  // The ray starts 3 m above the resting place, so a hit shows that the collider is still known to
  // the world there.
  EXPECT_TRUE(Physics::Raycast({1, y + 3, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(SystemTest, TriggerPairsReachBothObjectsAndDeactivationSendsTheExit) {
  SceneObject& zone = thing("Zone", {0, 0, 0}, glm::vec3(4), true);
  SceneObject& guard = thing("Guard", {10, 0, 0}, glm::vec3(1));
  SceneObject& wall = thing("Wall", {1, 0, 1}, glm::vec3(1));  // scenery that never moves: not reported
  // Lets the world see the guard outside the zone, which reaches from -2 to 2, so the move that
  // follows is a real entry.
  engine.frame();
  guard.setPosition({0.5f, 0, 0});  // moved by game code, no body
  engine.frame();
  EXPECT_THAT(seen(zone), ElementsAre("enter:Guard"));
  EXPECT_THAT(seen(guard), ElementsAre("enter:Zone"));
  guard.setActive(false);
  EXPECT_THAT(seen(zone), ElementsAre("enter:Guard", "exit:Guard"));  // at once, not next step
  EXPECT_THAT(seen(guard), ElementsAre("enter:Zone"));                // switched off: hears nothing
  guard.setActive(true);
  engine.frame();
  // Coming back while already inside counts as a new entry.
  EXPECT_THAT(seen(zone), ElementsAre("enter:Guard", "exit:Guard", "enter:Guard"));
  engine.world().destroy(&guard);
  // Destroying sends the exit at once too, before any frame has run.
  EXPECT_THAT(seen(zone), ElementsAre("enter:Guard", "exit:Guard", "enter:Guard", "exit:Guard"));
  engine.frame();
  EXPECT_THAT(seen(wall), IsEmpty());
}

TEST_F(SystemTest, AComponentWithTwoWorldCollidersEntersOnce) {
  SceneObject& zone = thing("Zone", {0, 0, 0}, glm::vec3(4), true);
  SceneObject& player = thing("Player", {10, 0, 0}, glm::vec3(1));
  engine.frame();
  // A character's own moving capsule reporting as the player's collider, next to the collider itself.
  CharacterSettings s;
  const HandleId cid = player.getComponent<Collider>()->handleId();
  // Packs the collider's handle into one number, generation in the upper 32 bits and index in the
  // lower: generation 1 and index 5 give 0x100000005. With it the capsule is reported as the
  // player's own collider and not as a second one.
  s.user = (uint64_t(cid.generation) << 32) | cid.index;
  s.group = PhysicsSystem::groupOf(player);
  CharacterBody body(PhysicsSystem::current()->world(), s, {10, 0, 0});
  // Both shapes enter the zone within the same frame, yet the zone must hear of the player once.
  player.setPosition({0, 0, 0});
  body.setPosition({0, -0.5f, 0});
  engine.frame();
  EXPECT_THAT(seen(zone), ElementsAre("enter:Player"));
  body.setPosition({10, 0, 0});  // one of the two leaves: still inside
  engine.frame();
  // The collider follows the capsule out a frame later, and the two departures together give a
  // single exit.
  player.setPosition({10, 0, 0});
  engine.frame();
  EXPECT_THAT(seen(zone), ElementsAre("enter:Player", "exit:Player"));
  EXPECT_THAT(seen(player), ElementsAre("enter:Zone", "exit:Zone"));
  // Ignoring the player's collider ignores its moving capsule too.
  SceneObject& pickup = thing("Pickup", {12, 0.5f, 0}, glm::vec3(1));
  engine.frame();
  Physics::IgnoreCollision(*pickup.getComponent<Collider>(), *player.getComponent<Collider>());
  // The capsule was not named in the call above; asking the world by its id shows that the rule
  // reached it as well.
  EXPECT_TRUE(PhysicsSystem::current()->world().isIgnored(body.collider(), pickup.getComponent<Collider>()->id()));
}

TEST_F(SystemTest, RaycastAnswersWithHandlesAndForgetsDestroyedColliders) {
  SceneObject& near = thing("Near", {5, 0, 0}, glm::vec3(1), false, 3);
  SceneObject& far = thing("Far", {10, 0, 0}, glm::vec3(1), false, 4);
  RaycastHit hit;
  // The direction has length 2, but the distance comes back in metres: 4.5 to the near face of a 1
  // m cube at x = 5. A direction need not be normalised.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100, hit));  // same frame as created
  EXPECT_EQ(hit.object.get(), &near);
  EXPECT_EQ(hit.collider.get(), near.getComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The mask holds layer 4 only, so the ray passes through the nearer cube on layer 3.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::LayerMask({4})));
  EXPECT_EQ(hit.object.get(), &far);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::LayerMask({7})));
  // The last argument names an object to leave out, here the nearer cube, though all layers are
  // asked for.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, kAllLayers, &near));
  EXPECT_EQ(hit.object.get(), &far);
  // A hit kept across the destruction reads empty; new casts pass where it was.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  // The next cast runs before any frame and must already pass through; the frame after it comes
  // before the old hit's references are checked.
  engine.world().destroy(&near);
  RaycastHit after;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, after));
  EXPECT_EQ(after.object.get(), &far);
  engine.frame();
  EXPECT_FALSE(hit.object);
  EXPECT_FALSE(hit.collider);
  EXPECT_THAT(Physics::OverlapSphere({10, 0, 0}, 1.0f), ElementsAre(Ref<Collider>(far.getComponent<Collider>())));
}

TEST_F(SystemTest, IgnoredPairFallsThrough) {
  SceneObject& ground = thing("Ground", {0, -0.5f, 0}, {200, 1, 200});
  SceneObject& crate = thing("Crate", {0, 2, 0}, glm::vec3(1));
  crate.addComponent<Rigidbody>();
  Physics::IgnoreCollision(*ground.getComponent<Collider>(), *crate.getComponent<Collider>());
  // Falling freely for 1.5 s takes the crate about 11 m down, far below the ground's top, and
  // neither step of the way may log a hit.
  seconds(1.5);
  EXPECT_LT(crate.position().y, -2.0f);
  EXPECT_THAT(seen(crate), IsEmpty());
}

TEST_F(SystemTest, ScenesAuthorCollidersAndBodies) {
  auto errors = engine.scenes().loadText(R"({"objects": [
    {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
     "components": [{"type": "Collider", "fields": {"size": [50, 1, 50]}}]},
    {"name": "Ball", "position": [0, 4, 0], "layer": 6, "components": [
      {"type": "Collider", "fields": {"shape": "Sphere", "radius": 0.25}},
      {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5}}]}
  ]})", "physics.scene.json");
  // The message is only built when the check fails, so errors[0] is not touched while the list is
  // empty.
  ASSERT_TRUE(errors.empty()) << errors[0].reason;
  seconds(3.0);
  SceneObject* ball = engine.world().findPath("/Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);
  RaycastHit hit;
  // Only layer 6 is asked for, so the hit proves that the layer from the scene text reached the
  // collider.
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 10, hit, Physics::LayerMask({6})));
  EXPECT_EQ(hit.object.get(), ball);
  // Terrain and meshes come from their sample and triangle lists.
  auto shapes = engine.scenes().loadText(R"({"objects": [
    {"name": "Hills", "position": [100, 0, 100], "components": [{"type": "Collider", "fields": {
      "shape": "Heightfield", "columns": 2, "rows": 2, "cellSize": 10, "heights": [1, 1, 3, 3]}}]},
    {"name": "Roof", "position": [-100, 5, -100], "components": [{"type": "Collider", "fields": {
      "shape": "Mesh", "vertices": [[-1, 0, -1], [1, 0, -1], [0, 0, 1]], "triangles": [0, 2, 1]}}]},
    {"name": "Broken", "position": [-100, 8, -100], "components": [{"type": "Collider", "fields": {
      "shape": "Mesh", "vertices": [[-1, 0, -1], [1, 0, -1], [0, 0, 1]], "triangles": [0, -2, 1]}}]}
  ]})", "shapes.scene.json");
  // The mesh with the negative index is not a load error: the text is accepted, and the mesh is
  // turned away later.
  ASSERT_TRUE(shapes.empty()) << shapes[0].reason;
  engine.frame();
  // The object's position is the corner of the field, not its middle: one 10 m cell runs from 100
  // to 110, so 105 is its centre.
  ASSERT_TRUE(Physics::Raycast({105, 10, 105}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.object->name(), "Hills");
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);  // halfway up the slope from 1 to 3
  // Going down from y = 10, the ray would meet the mesh at height 8 before the roof at 5, if that
  // mesh were in the world.
  ASSERT_TRUE(Physics::Raycast({-100, 10, -100}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.object->name(), "Roof");  // the broken mesh stayed out of physics
  auto bad = engine.scenes().loadText(
      R"({"objects": [{"name": "X", "components": [{"type": "Collider", "fields": {"shape": "Cone"}}]}]})", "bad.json");
  ASSERT_FALSE(bad.empty());
  // The reason for an unknown shape names the accepted ones, so an author can see the choices.
  EXPECT_THAT(bad[0].reason, ::testing::HasSubstr("Capsule"));
}

TEST_F(SystemTest, CharacterMoverWalksItsCapsuleAndRaysFindThePlayer) {
  thing("Ground", {0, -0.5f, 0}, {200, 1, 200});
  thing("Wall", {3, 1.5f, 0}, {1, 3, 10});
  SceneObject& player = engine.world().create("Player");
  player.setTag("Player");
  player.setPosition({0, 1, 0});
  auto& capsule = player.addComponent<Collider>();
  capsule.shape = ShapeKind::Capsule;
  capsule.radius = 0.4f;
  capsule.height = 1.8f;
  // Half the height above the origin puts the capsule's lowest point at the object's position, so
  // position().y reads as the height of the feet.
  capsule.center = {0, 0.9f, 0};
  auto& mover = player.addComponent<CharacterMover>();
  glm::vec3 v(0.0f);
  for (int i = 0; i < 120; ++i) {
    v.x = 4.0f;
    v.y -= 9.8f / 60.0f;
    // The returned velocity goes into the next move, and the frame lets the rest of the engine see
    // the new position. Two seconds at 4 m/s would reach x = 8 without the wall, whose face is at
    // 2.5.
    v = mover.move(v, 1.0f / 60.0f);
    engine.frame();
  }
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(player.position().x, 2.1f, 0.03f);
  EXPECT_NEAR(player.position().y, 0.0f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 1.2f, 0}, {1, 0, 0}, 20, hit));
  EXPECT_EQ(hit.object.get(), &player);
  EXPECT_EQ(hit.collider->tag(), "Player");
  // Teleported by game code: the next move starts from there.
  player.setPosition({-10, 0, 0});
  // This move has no horizontal speed, so ending at -10 shows that the mover took the object's new
  // position and not its own last one near 2.1.
  mover.move({0, -0.1f, 0}, 1.0f / 60.0f);
  EXPECT_NEAR(player.position().x, -10.0f, 1e-4f);
}

}  // namespace pd::test
