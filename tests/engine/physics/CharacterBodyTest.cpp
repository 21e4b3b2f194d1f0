/*
 * Moves capsule characters through a small world in ticks of 1/60 s and checks where they end up
 * against floors, walls, steps, slopes and filtered colliders. Each test starts with the fixture's
 * ground, places a body by its feet and drives it with walk, which feeds the velocity returned by
 * one moveAndSlide into the next. Expected positions follow from the capsule's 0.4 m radius: a
 * wall face at x = 2.5 stops the centre at 2.1.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "WorldFixture.h"
#include "engine/physics/CharacterBody.h"

namespace pd::test {

class CharacterTest : public WorldTest {
 protected:
  CharacterTest() { ground(); }
  // The body sits on layer 2 itself; the mask decides which layers block it. It refers to the
  // fixture's world, so it must not outlive the test.
  std::unique_ptr<CharacterBody> walker(glm::vec3 feet, uint32_t mask = kAllLayers) {
    CharacterSettings s;
    s.collisionMask = mask;
    s.layer = 2;
    return std::make_unique<CharacterBody>(world, s, feet);
  }
  /// Walks with a horizontal velocity under gravity for a number of ticks, as the game's movers do.
  static void walk(CharacterBody& body, glm::vec3 horizontal, int ticks) {
    // Only the vertical speed carries over between ticks. The horizontal part is set afresh each
    // time, because a wall takes it out of the returned velocity and the walker should keep
    // pushing.
    glm::vec3 v(0.0f);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < ticks; ++i) {
      v.x = horizontal.x;
      v.z = horizontal.z;
      v.y -= 9.8f * dt;
      v = body.moveAndSlide(v, dt);
    }
  }
  // Tilts a 20 m slab about its centre at ground level, so the half toward +x rises and the other
  // half is buried. The walker meets the surface coming out of the ground, with no step at its
  // foot.
  ColliderId ramp(float x, float degrees) {
    ColliderDesc d;
    d.shape.size = {20, 0.5f, 6};
    Pose p = at({x, 0, 0});
    p.rotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    return world.addCollider(d, p);
  }
};

TEST_F(CharacterTest, FallsLandsAndStaysGrounded) {
  auto body = walker({0, 3, 0});
  // Half a second of falling covers about 1.3 m of the 3 m, so the body must still be in the air;
  // the next second is more than enough to land.
  walk(*body, {0, 0, 0}, 30);
  EXPECT_FALSE(body->isGrounded());
  walk(*body, {0, 0, 0}, 60);
  EXPECT_TRUE(body->isGrounded());
  EXPECT_NEAR(body->position().y, 0.0f, 0.03f);
  EXPECT_GT(body->floorNormal().y, 0.99f);
  // Standing still tick after tick never loses the floor.
  glm::vec3 v(0.0f);
  for (int i = 0; i < 30; ++i) {
    v.y -= 9.8f / 60.0f;
    v = body->moveAndSlide(v, 1.0f / 60.0f);
    ASSERT_TRUE(body->isGrounded()) << "tick " << i;
    // The floor takes away the gravity added in this tick, so no downward speed builds up while
    // standing.
    EXPECT_FLOAT_EQ(v.y, 0.0f);
  }
  // A broken velocity leaves it where it stands.
  const glm::vec3 before = body->position();
  body->moveAndSlide({std::nanf(""), 0, 0}, 1.0f / 60.0f);
  EXPECT_EQ(body->position(), before);
  // Others see the capsule: a ray at chest height strikes it.
  RayHitInfo hit;
  ASSERT_TRUE(world.raycast({-5, 1.2f, 0}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.collider, body->collider());
  EXPECT_NEAR(hit.point.x, -0.4f, 1e-3f);
}

TEST_F(CharacterTest, StopsAtWallsAndSlidesAlongThem) {
  box({3, 1.5f, 0}, {1, 3, 20});  // wall face at x = 2.5
  auto straight = walker({0, 0.02f, -5});
  // 90 ticks at 4 m/s would cover 6 m, so only the wall can end the walk at 2.1.
  walk(*straight, {4, 0, 0}, 90);
  EXPECT_NEAR(straight->position().x, 2.5f - 0.4f, 0.03f);
  EXPECT_TRUE(straight->hitWall());
  auto diagonal = walker({0, 0.02f, 5});
  walk(*diagonal, {4, 0, -2}, 90);
  EXPECT_NEAR(diagonal->position().x, 2.1f, 0.03f);
  // Unhindered, 1.5 s at 2 m/s gives 3 m along z; at least 2.5 m of it must survive the contact.
  EXPECT_LT(diagonal->position().z, 5.0f - 2.5f);  // kept sliding along the wall
  EXPECT_TRUE(diagonal->isGrounded());
}

TEST_F(CharacterTest, TeleportedIntoAWallIsPushedOut) {
  box({3, 1.5f, 0}, {1, 3, 4});  // face at x = 2.5
  auto body = walker({0, 0.02f, 0});
  walk(*body, {0, 0, 0}, 10);
  body->setPosition({2.3f, 0.0f, 0});  // capsule reaches x = 2.7, inside the wall
  walk(*body, {0, 0, 0}, 1);
  EXPECT_LE(body->position().x, 2.1f + 0.01f);
  EXPECT_TRUE(body->isGrounded());
}

TEST_F(CharacterTest, ClimbsStepsAndWalkableSlopesOnly) {
  struct Case {
    const char* what;
    float height;
    bool climbs;
  } steps[] = {{"kerb", 0.25f, true}, {"ledge", 0.7f, false}};
  float z = -20;
  for (const Case& c : steps) {
    box({3, c.height / 2, z}, {2, c.height, 2});
    auto body = walker({0, 0.02f, z});
    // 80 ticks at 3 m/s make 4 m, just to the far edge of a box spanning x 2 to 4, so a climber is
    // still on top when its height is read. A blocked one stops near 1.6, short of the 2.5 limit.
    walk(*body, {3, 0, 0}, 80);
    EXPECT_EQ(body->position().x > 2.5f, c.climbs) << c.what << " x=" << body->position().x;
    if (c.climbs) {
      EXPECT_NEAR(body->position().y, c.height, 0.05f) << c.what;
    }
    // Moves the next box and walker 8 m aside, clear of the previous pair.
    z += 8;
  }
  struct Slope {
    float degrees;
    bool climbs;
  } slopes[] = {{25.0f, true}, {60.0f, false}};
  float x = 40;
  for (const Slope& s : slopes) {
    ramp(x + 2, s.degrees);
    auto body = walker({x - 1, 0.02f, 0});
    walk(*body, {3, 0, 0}, 120);
    EXPECT_EQ(body->position().y > 1.0f, s.climbs) << s.degrees << " deg, y=" << body->position().y;
    if (s.climbs) {
      EXPECT_TRUE(body->isGrounded());
    }
    x += 40;
  }
}

TEST_F(CharacterTest, CollisionMaskAndIgnoredPairsDecideWhatBlocks) {
  box({3, 1.5f, 0}, {1, 3, 4}, /*layer=*/5);
  // Clears bit 5 only: the wall's layer is left out while the ground still carries the ghost.
  auto ghost = walker({0, 0.02f, 0}, ~(1u << 5));
  walk(*ghost, {4, 0, 0}, 60);
  EXPECT_GT(ghost->position().x, 3.5f);
  auto blocked = walker({0, 0.02f, 0.0f});
  world.setEnabled(ghost->collider(), false);  // out of the way
  walk(*blocked, {4, 0, 0}, 60);
  EXPECT_NEAR(blocked->position().x, 2.1f, 0.03f);
  // A pickup the walker was told to ignore does not stop it.
  const ColliderId pickup = box({3, 0.5f, 6}, glm::vec3(1));
  auto carrier = walker({0, 0.02f, 6});
  world.ignoreCollision(carrier->collider(), pickup);
  walk(*carrier, {4, 0, 0}, 60);
  EXPECT_GT(carrier->position().x, 3.5f);
}

}  // namespace pd::test
