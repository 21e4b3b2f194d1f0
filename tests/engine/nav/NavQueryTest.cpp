/*
 * Asks NavQuery for nearest points and paths on the wall room and compares the answers with
 * positions worked out from the box sizes. The mesh is built once for the suite and shared by its
 * tests, which only query it. Tolerances follow the build cells, 0.2 m across and 0.1 m high.
 */
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/nav/NavQuery.h"

namespace pd {
namespace {

class NavQueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mesh_ = test::wallRoomMesh(); }
  static void TearDownTestSuite() { mesh_.reset(); }
  static std::shared_ptr<NavMeshData> mesh_;
};
std::shared_ptr<NavMeshData> NavQueryTest::mesh_;

TEST_F(NavQueryTest, SamplePositionFindsNearestPointWithinRadius) {
  ASSERT_TRUE(mesh_);
  NavQuery q(mesh_);
  // The expected position counts only when found is true; the cases that miss leave it empty.
  struct Case {
    const char* what;
    glm::vec3 point;
    float radius;
    int mask;
    bool found;
    glm::vec3 expected;
  };
  // The radius is measured in three dimensions: 1.2 m above the floor is within a radius of 2,
  // while 3 m above it is not.
  const Case cases[] = {
      {"on the floor", {-5, 0, 3}, 0.5f, 1, true, {-5, 0, 3}},
      {"above the floor", {-5, 1.2f, 3}, 2.0f, 1, true, {-5, 0, 3}},
      {"too high for the radius", {-5, 3.0f, 3}, 2.0f, 1, false, {}},
      // The mesh stays an agent radius (0.5) away from the wall face at x = -0.5.
      {"inside the wall snaps beside it", {0, 0, 0}, 1.5f, 1, true, {-1.0f, 0, 0}},
      {"inside the wall out of reach", {0, 0, 0}, 0.5f, 1, false, {}},
      {"off the level", {30, 0, 30}, 5.0f, 1, false, {}},
      {"area outside the mask", {-5, 0, 3}, 0.5f, 1 << NavArea::Jump, false, {}},
      {"all areas", {-5, 0, 3}, 0.5f, NavArea::AllAreas, true, {-5, 0, 3}},
      {"empty mask", {-5, 0, 3}, 0.5f, 0, false, {}},
      {"negative radius", {-5, 0, 3}, -1.0f, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavPoint hit;
    ASSERT_EQ(q.samplePosition(c.point, c.radius, c.mask, hit), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f);
    EXPECT_LE(hit.distance, c.radius);
    // The reported distance runs from the point asked for, height included, to the point found.
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-3f);
    EXPECT_EQ(hit.area, NavArea::Walkable);
  }
}

TEST_F(NavQueryTest, PathGoesAroundTheWall) {
  NavQuery q(mesh_);
  const NavPath p = q.findPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(p.status, NavPathStatus::Complete);
  // A start, an end and at least one turn: a line straight through the wall would have just two
  // corners.
  ASSERT_GE(p.corners.size(), 3u);
  EXPECT_NEAR(p.corners.front().x, -5.0f, 0.01f);
  EXPECT_NEAR(p.corners.back().x, 5.0f, 0.01f);
  // Round an end of the wall (|z| >= 5.5 at x = 0): about 2 * sqrt(5^2 + 5.5^2).
  EXPECT_NEAR(p.length(), 2.0f * std::sqrt(25.0f + 30.25f), 0.6f);
  // No turn may cut into the wall's footprint widened by the agent radius, with 0.1 m of slack.
  for (const glm::vec3& c : p.corners) EXPECT_FALSE(std::abs(c.x) < 0.9f && std::abs(c.z) < 5.4f);
}

TEST_F(NavQueryTest, UnreachableEndGivesPartialPathToNearestReachablePoint) {
  NavQuery q(mesh_);
  // The top of the raised platform is an island.
  const NavPath p = q.findPath({-5, 0, 0}, {7, 2, 7});
  ASSERT_EQ(p.status, NavPathStatus::Partial);
  // The platform top is at 2 m, so a low end shows that the path stayed on the floor.
  EXPECT_LT(p.corners.back().y, 0.3f);
  EXPECT_LT(glm::distance(glm::vec2(p.corners.back().x, p.corners.back().z), glm::vec2(7, 7)), 3.5f);
}

TEST_F(NavQueryTest, PathWithEndsOffTheMeshIsInvalid) {
  NavQuery q(mesh_);
  // Either end off the mesh spoils the path, and so does a mask for an area the room doesn't have;
  // none of these gives a partial path.
  EXPECT_EQ(q.findPath({-5, 0, 0}, {40, 0, 0}).status, NavPathStatus::Invalid);
  EXPECT_EQ(q.findPath({40, 0, 0}, {-5, 0, 0}).status, NavPathStatus::Invalid);
  EXPECT_EQ(q.findPath({-5, 0, 0}, {5, 0, 0}, 1 << NavArea::Jump).status, NavPathStatus::Invalid);
}

}  // namespace
}  // namespace pd
