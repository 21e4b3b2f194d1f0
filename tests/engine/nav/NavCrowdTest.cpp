/*
 * Drives a NavCrowd by hand with fixed 1/60 s steps over the wall room, and checks where its
 * agents end up and what the crowd reports on the way. One mesh is built for the whole suite,
 * while every test makes its own crowd, so agents never leak between tests. The usual order is
 * add, setDestination, then update: the path request stays pending until a step with positive time
 * answers it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavQuery.h"

namespace pd {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class NavCrowdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mesh_ = test::wallRoomMesh(); }
  static void TearDownTestSuite() { mesh_.reset(); }
  // A failed assertion here keeps the test body from running, so no test builds a crowd on a null
  // mesh.
  void SetUp() override { ASSERT_TRUE(mesh_); }

  void run(NavCrowd& crowd, float seconds) {
    // Rounding matters because seconds / kDt is inexact: 0.2 s should be 12 steps, and plain
    // truncation could give 11.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) crowd.update(kDt);
  }
  // Height is left out because the mesh surface only follows the floor to within its cell height.
  static float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }
  static std::shared_ptr<NavMeshData> mesh_;
};
std::shared_ptr<NavMeshData> NavCrowdTest::mesh_;

TEST_F(NavCrowdTest, AgentWalksAroundTheWallAndCountsDownItsRemainingDistance) {
  NavCrowd crowd(mesh_);
  const NavAgentId a = crowd.add({-5, 0, 0});
  const glm::vec3 goal{5, 0, 0};
  ASSERT_TRUE(crowd.setDestination(a, goal));
  EXPECT_TRUE(crowd.pathPending(a));
  // Until the path is found the distance is infinite, so a caller testing for a small remaining
  // distance doesn't take a fresh order for an arrival.
  EXPECT_TRUE(std::isinf(crowd.remainingDistance(a)));

  crowd.update(kDt);
  ASSERT_FALSE(crowd.pathPending(a));
  ASSERT_TRUE(crowd.hasPath(a));
  ASSERT_TRUE(crowd.setDestination(a, goal));  // the same point again keeps the path
  EXPECT_FALSE(crowd.pathPending(a));
  const float pathLength = NavQuery(mesh_).findPath({-5, 0, 0}, goal).length();
  EXPECT_NEAR(crowd.remainingDistance(a), pathLength, 0.3f);

  float last = crowd.remainingDistance(a);
  float maxSpeed = 0.0f;
  bool crossedWallLine = false;
  // At most 12 s of steps, so an agent that gets stuck ends the loop and fails the checks below
  // instead of hanging.
  for (int i = 0; i < 12 * 60 && flatDistance(crowd.position(a), goal) > 0.2f; ++i) {
    crowd.update(kDt);
    const glm::vec3 p = crowd.position(a);
    // The wall reaches 0.5 in x and 5 in z, and the agent's centre keeps a further 0.5 away. That
    // makes 1.0 and 5.5, less 0.1 for the coarse mesh.
    EXPECT_FALSE(std::abs(p.x) < 0.9f && std::abs(p.z) < 5.4f) << "walked through the wall";
    // The band is 0.2 m wide, so at 60 steps a second any agent slower than 12 m/s has to land in
    // it at least once.
    crossedWallLine |= std::abs(p.x) < 0.1f;
    const float now = crowd.remainingDistance(a);
    EXPECT_LE(now, last + 0.05f);
    last = now;
    maxSpeed = std::max(maxSpeed, glm::length(crowd.velocity(a)));
  }
  EXPECT_TRUE(crossedWallLine);
  EXPECT_LT(flatDistance(crowd.position(a), goal), 0.2f);
  EXPECT_LT(crowd.remainingDistance(a), 0.2f);
  EXPECT_LE(maxSpeed, NavAgentParams{}.speed + 1e-3f);
  EXPECT_GT(maxSpeed, NavAgentParams{}.speed * 0.8f);
}

TEST_F(NavCrowdTest, StopHoldsTheAgentOnItsPathAndResumeGoesOn) {
  NavCrowd crowd(mesh_);
  NavAgentParams params;
  params.acceleration = 100.0f;  // stop within a frame or two
  // At z = -8 the way is clear of the wall, which ends at z = -5, so the path is a straight 10 m.
  const NavAgentId a = crowd.add({-5, 0, -8}, params);
  ASSERT_TRUE(crowd.setDestination(a, {5, 0, -8}));
  run(crowd, 1.0f);
  const float before = crowd.remainingDistance(a);

  crowd.setStopped(a, true);
  // Twelve steps of braking come before the position is recorded; after that it may not drift by
  // even a millimetre.
  run(crowd, 0.2f);
  const glm::vec3 held = crowd.position(a);
  run(crowd, 1.0f);
  EXPECT_TRUE(crowd.stopped(a));
  EXPECT_LT(glm::distance(crowd.position(a), held), 1e-3f);
  EXPECT_LT(glm::length(crowd.velocity(a)), 1e-3f);
  EXPECT_LT(glm::length(crowd.desiredVelocity(a)), 1e-3f);
  EXPECT_TRUE(crowd.hasPath(a));
  EXPECT_LT(crowd.remainingDistance(a), before);
  EXPECT_GT(crowd.remainingDistance(a), 1.0f);

  crowd.setStopped(a, false);
  EXPECT_FALSE(crowd.pathPending(a));  // the path was kept
  run(crowd, 0.5f);
  EXPECT_GT(glm::length(crowd.velocity(a)), 3.0f);
  run(crowd, 4.0f);
  EXPECT_LT(flatDistance(crowd.position(a), {5, 0, -8}), 0.2f);
}

TEST_F(NavCrowdTest, StaleIdsDoNothingAfterTheirSlotIsReused) {
  NavCrowd crowd(mesh_);
  const NavAgentId first = crowd.add({-5, 0, 0});
  crowd.remove(first);
  const NavAgentId second = crowd.add({-5, 0, 5});
  // The test only means something if the slot really was reused; both ids then share an index and
  // something else must tell them apart.
  ASSERT_EQ(second.index, first.index);
  EXPECT_FALSE(crowd.contains(first));
  EXPECT_FALSE(crowd.setDestination(first, {5, 0, 0}));
  crowd.setStopped(first, true);
  crowd.remove(first);
  EXPECT_TRUE(crowd.contains(second));
  EXPECT_FALSE(crowd.stopped(second));
  EXPECT_EQ(crowd.size(), 1);
  // A stale id reads as the origin, not as the position of the agent now in its slot.
  EXPECT_EQ(crowd.position(first), glm::vec3(0.0f));
}

TEST_F(NavCrowdTest, DestinationsAndAgentsOffTheMeshAreRefused) {
  NavCrowd crowd(mesh_);
  const NavAgentId a = crowd.add({-5, 0, 0});
  EXPECT_FALSE(crowd.setDestination(a, {50, 0, 50}));
  EXPECT_FALSE(crowd.hasDestination(a));
  EXPECT_FALSE(crowd.pathPending(a));
  // With no destination the distance is zero, unlike the infinity of a pending path.
  EXPECT_EQ(crowd.remainingDistance(a), 0.0f);

  // An agent added off the mesh still gets an id, but takes no destination until a warp puts it on
  // the mesh.
  const NavAgentId lost = crowd.add({40, 0, 40});
  EXPECT_FALSE(crowd.onMesh(lost));
  EXPECT_FALSE(crowd.setDestination(lost, {5, 0, 0}));
  EXPECT_TRUE(crowd.warp(lost, {5, 0, 5}));
  EXPECT_TRUE(crowd.setDestination(lost, {5, 0, 0}));
}

TEST_F(NavCrowdTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  NavCrowd crowd(mesh_);
  const NavAgentId a = crowd.add({-5, 0, 0});
  ASSERT_TRUE(crowd.setDestination(a, {7, 2, 7}));  // top of the island platform
  run(crowd, 8.0f);
  EXPECT_TRUE(crowd.pathPartial(a));
  EXPECT_LT(crowd.position(a).y, 0.3f);
  // The platform's sides are 2 m from its centre and the floor mesh stops 0.5 m before them, so
  // the nearest floor is about 2.5 m away.
  EXPECT_LT(flatDistance(crowd.position(a), {7, 0, 7}), 3.5f);
}

TEST_F(NavCrowdTest, GrowingPastCapacityAndSwappingMeshesKeepAgentsAndDestinations) {
  // Room for two, then five agents: the ids handed out before the growth must still work after it.
  NavCrowd crowd(mesh_, 2);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(crowd.add({-8.0f + 1.5f * static_cast<float>(i), 0, -8}));
  crowd.setStopped(ids[0], true);
  auto goal = [](std::size_t i) { return glm::vec3(3.0f, 0.0f, 3.0f - 1.5f * static_cast<float>(i)); };
  for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_TRUE(crowd.setDestination(ids[i], goal(i)));
  run(crowd, 0.5f);
  const glm::vec3 where = crowd.position(ids[2]);

  crowd.setMesh(test::wallRoomMesh());
  EXPECT_EQ(crowd.size(), 5);
  EXPECT_LT(glm::distance(crowd.position(ids[2]), where), 0.05f);
  EXPECT_TRUE(crowd.stopped(ids[0]));
  run(crowd, 10.0f);
  // Agent 0 is skipped because it was stopped before the swap and has to stay near its start.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_LT(flatDistance(crowd.position(ids[i]), goal(i)), 0.3f) << i;
  }
  EXPECT_LT(flatDistance(crowd.position(ids[0]), {-8, 0, -8}), 1.0f);
}

TEST_F(NavCrowdTest, WarpMovesTheAgentAndKeepsItsDestination) {
  NavCrowd crowd(mesh_);
  const NavAgentId a = crowd.add({-5, 0, 0});
  ASSERT_TRUE(crowd.setDestination(a, {-5, 0, 8}));
  EXPECT_TRUE(crowd.warp(a, {5, 0.3f, 0}));
  EXPECT_LT(flatDistance(crowd.position(a), {5, 0, 0}), 0.05f);
  EXPECT_NEAR(crowd.position(a).y, 0.0f, 0.15f);
  // The warp put the wall between agent and goal, so it has about 13 m to walk back round.
  run(crowd, 10.0f);
  EXPECT_LT(flatDistance(crowd.position(a), {-5, 0, 8}), 0.2f);
}

TEST_F(NavCrowdTest, ZeroAndNegativeStepsChangeNothing) {
  NavCrowd crowd(mesh_);
  const NavAgentId a = crowd.add({-5, 0, 0});
  ASSERT_TRUE(crowd.setDestination(a, {-5, 0, 8}));
  crowd.update(0.0f);
  crowd.update(-1.0f);
  EXPECT_TRUE(crowd.pathPending(a));
  EXPECT_LT(flatDistance(crowd.position(a), {-5, 0, 0}), 1e-4f);
}

}  // namespace
}  // namespace pd
