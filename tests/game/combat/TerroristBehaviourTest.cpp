// Locomotion and fire steps of the terrorists on a real navigation mesh, with the kit's player as target.
#include "CombatFixture.h"

#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

NavMeshAgent& agentOf(TerroristAI& t) { return *t.agent; }

using TerroristBehaviourTest = CombatTest;

TEST_F(TerroristBehaviourTest, IdlerStandsStillUntilAlerted) {
  load({{.at = {0, 0, 0}, .waypoints = {{10, 0, 0}}}});
  advance(4);
  TerroristAI& t = terrorist(0);
  EXPECT_FALSE(t.isAlerted);
  EXPECT_LT(flatDistance(t.object().position(), {0, 0, 0}), 0.05f);
  EXPECT_FLOAT_EQ(t.StateID, 0);
  EXPECT_FALSE(t.CanFire);
}

TEST_F(TerroristBehaviourTest, WalkerWaitsThenWalksToWithinSevenOfEachWaypointInTurn) {
  // Index 0 is where it starts; the first leg goes to the second waypoint, then wraps to the first.
  load({{.at = {0, 0, 0}, .start = "WALKER", .waypoints = {{0, 0, 0}, {20, 0, 0}},
         .fields = {{"StayTime", 2.0}}}});
  TerroristAI& t = terrorist(0);
  advance(1.5);
  EXPECT_EQ(t.indexOfPosition, 0) << "still waiting out StayTime";
  EXPECT_LT(flatDistance(t.object().position(), {0, 0, 0}), 0.05f);
  advance(1.0);
  EXPECT_EQ(t.indexOfPosition, 1);
  advance(1.0);
  EXPECT_FLOAT_EQ(agentOf(t).speed, t.walkSpeed);
  EXPECT_GT(t.StateID, 0.5f);
  EXPECT_LE(t.StateID, 1.0f);
  // It stops where the path left drops under 7, and stands (idle) for StayTime.
  ASSERT_TRUE(runUntil([&] { return agentOf(t).speed == 0; }, 20));
  EXPECT_NEAR(flatDistance(t.object().position(), {20, 0, 0}), 7.0f, 0.3f);
  EXPECT_FLOAT_EQ(t.StateID, 0) << "a lower blend target takes effect at once";
  advance(1.5);
  EXPECT_EQ(t.indexOfPosition, 1);
  advance(1.0);
  EXPECT_EQ(t.indexOfPosition, 0) << "wraps to the first waypoint";
  EXPECT_FALSE(t.isAlerted);
}

TEST_F(TerroristBehaviourTest, WalkerOrRunnerWithoutWaypointsSkipsTheWaypointStep) {
  load({{.at = {0, 0, 0}, .start = "WALKER"},
        {.at = {5, 0, 0}, .alert = "WAYPOINTS", .startsAlerted = true, .waypoints = {}, .fields = {{"ShootingDistance", 8.0}}}},
       {0, 0, -15});
  advance(8);
  TerroristAI& walker = terrorist(0);
  EXPECT_LT(flatDistance(walker.object().position(), {0, 0, 0}), 0.05f);
  EXPECT_EQ(walker.indexOfPosition, 0);
  // The runner with nowhere to run closes in on the player and fires.
  TerroristAI& runner = terrorist(1);
  EXPECT_LT(glm::distance(runner.object().position(), playerObject().position()), 8.0f);
  EXPECT_LT(player().health, 100.0f);
}

TEST_F(TerroristBehaviourTest, AlertedRunnerFiresForShootTimeAtFireRateThenRunsToTheNextWaypoint) {
  // Alerted with no path yet, it stands where it is and fires first; the player is in clear sight.
  load({{.at = {-30, 0, 0}, .alert = "WAYPOINTS", .startsAlerted = true,
         .waypoints = {{-30, 0, 0}, {0, 0, 0}}, .fields = {{"ShootTime", 3.0}, {"FireRate", 0.3}}}},
       {0, 0, -12});
  TerroristAI& t = terrorist(0);
  advance(2.95);
  // 0.3 s a shot for three seconds: nine or ten shots of 3.5 each, one fire sound each.
  EXPECT_GE(player().shotsTaken, 9);
  EXPECT_LE(player().shotsTaken, 10);
  EXPECT_EQ(played("shot_ak47"), player().shotsTaken);
  EXPECT_FLOAT_EQ(player().health, 100 - static_cast<float>(player().shotsTaken) * t.PlayerDamageApply);
  // Each round names its shooter and travels from it, so the player's HUD can point back at it.
  EXPECT_EQ(player().lastShot.attacker.get(), &t.object());
  const glm::vec3 toPlayer = glm::normalize(playerObject().position() - t.object().position());
  EXPECT_GT(glm::dot(player().lastShot.direction, toPlayer), 0.95f);
  EXPECT_TRUE(t.CanFire);
  EXPECT_GT(t.StateID, 2.5f);
  EXPECT_FLOAT_EQ(agentOf(t).speed, 0) << "firing halts the agent";
  EXPECT_EQ(t.indexOfPosition, 0);
  advance(0.2);
  EXPECT_EQ(t.indexOfPosition, 1);
  EXPECT_FALSE(t.CanFire);
  EXPECT_FLOAT_EQ(agentOf(t).speed, t.runSpeed);
  const int shots = player().shotsTaken;
  // It runs until the path left drops under 7 of the waypoint, then fires again.
  ASSERT_TRUE(runUntil([&] { return t.CanFire; }, 20));
  EXPECT_EQ(player().shotsTaken, shots) << "no shots while running";
  EXPECT_NEAR(flatDistance(t.object().position(), {0, 0, 0}), 7.0f, 0.3f);
}

TEST_F(TerroristBehaviourTest, ARiflePokingThroughAWallFiresNothing) {
  // A thin wall between its body and its muzzle (the muzzle is past it) and a wall a step further out.
  for (float wallAt : {-0.3f, -2.0f}) {
    SCOPED_TRACE(wallAt);
    // On a layer the navigation mesh leaves out, so the terrorist stands right behind it.
    json wall = {{"name", "Wall"}, {"layer", 1}, {"position", {0, 1.5, wallAt}},
                 {"components", {{{"type", "Collider"}, {"fields", {{"size", {3, 3, 0.1}}}}}}}};
    load({{.at = {0, 0, 0}, .startsAlerted = true, .waypoints = {{0, 0, 0}}, .fields = {{"FireRate", 0.3}}}},
         {0, 0, -12}, json::array({wall}));
    advance(2.5);
    EXPECT_EQ(player().shotsTaken, 0) << "the player cannot see it, so it cannot hit the player";
  }
}

TEST_F(TerroristBehaviourTest, FollowerChasesAMovingPlayerAndFiresOnceClose) {
  load({{.at = {0, 0, 0}, .alert = "FOLLOWER", .startsAlerted = true, .waypoints = {}, .fields = {{"ShootingDistance", 5.0}}}},
       {30, 0, 0});
  TerroristAI& t = terrorist(0);
  advance(2);
  EXPECT_FLOAT_EQ(agentOf(t).speed, t.runSpeed);
  EXPECT_GT(t.object().position().x, 2.0f) << "heads for the player";
  // The player runs off sideways; the follower's destination follows.
  movePlayer({30, 0, 30});
  frames(2);
  EXPECT_LT(flatDistance(agentOf(t).destination(), {30, 0, 30}), 0.5f);
  EXPECT_FALSE(t.CanFire);
  float before = flatDistance(t.object().position(), {30, 0, 30});
  advance(3);
  EXPECT_LT(flatDistance(t.object().position(), {30, 0, 30}), before - 5);
  advance(15);
  EXPECT_LT(glm::distance(t.object().position(), playerObject().position()), 5.0f);
  EXPECT_TRUE(t.CanFire);
  EXPECT_LT(player().health, 100.0f);
}

TEST_F(TerroristBehaviourTest, FollowerWithAFarPathRunsUntilItsPathLeftIsUnderFifty) {
  // Within shooting distance as the crow flies, but 60 m of path from the spot near the player.
  load({{.at = {-60, 0, 0}, .alert = "FOLLOWER", .startsAlerted = true, .waypoints = {}, .fields = {{"ShootingDistance", 200.0}}}},
       {0, 0, 0});
  TerroristAI& t = terrorist(0);
  advance(1);
  EXPECT_FLOAT_EQ(agentOf(t).speed, t.runSpeed);
  EXPECT_FALSE(t.CanFire);
  ASSERT_TRUE([&] {
    for (int i = 0; i < 60 * 20 && !t.CanFire; ++i) frames(1);
    return t.CanFire;
  }());
  EXPECT_NEAR(flatDistance(t.object().position(), t.tempPose), 50.0f, 1.0f);
  EXPECT_NEAR(flatDistance(t.tempPose, {0, 0, 0}), 2.5f, 2.5f) << "the spot lies within 5 of the player";
}

TEST_F(TerroristBehaviourTest, LevelOverStopsEveryTerroristWhereItStands) {
  load({{.at = {-20, 0, 0}, .start = "WALKER", .waypoints = {{-20, 0, 0}, {20, 0, 0}}, .fields = {{"StayTime", 0.1}}},
        {.at = {0, 0, 8}, .alert = "FOLLOWER", .startsAlerted = true, .waypoints = {}, .fields = {{"ShootingDistance", 30.0}}}},
       {0, 0, 0});
  advance(3);
  TerroristAI& walker = terrorist(0);
  TerroristAI& shooter = terrorist(1);
  ASSERT_FLOAT_EQ(agentOf(walker).speed, walker.walkSpeed);
  ASSERT_TRUE(shooter.CanFire);
  const float stateParam = walker.animator->GetFloat("State_ID");
  gm().gameState = GameState::Failed;
  frames(1);
  const float healthAfter = player().health;
  const glm::vec3 walkerAt = walker.object().position();
  advance(2);
  EXPECT_TRUE(walker.isAlerted);
  EXPECT_FALSE(shooter.CanFire);
  EXPECT_FLOAT_EQ(agentOf(walker).speed, 0);
  EXPECT_LT(flatDistance(walker.object().position(), walkerAt), 0.3f);
  EXPECT_FLOAT_EQ(player().health, healthAfter);
  EXPECT_FLOAT_EQ(walker.animator->GetFloat("State_ID"), stateParam) << "the parameter keeps its last value";
}

TEST_F(TerroristBehaviourTest, FrozenTerroristNeitherMovesNorFiresButStillDies) {
  load({{.at = {0, 0, 6}, .alert = "FOLLOWER", .startsAlerted = true, .waypoints = {}, .fields = {{"ShootingDistance", 30.0}}}},
       {0, 0, 0});
  TerroristAI& t = terrorist(0);
  t.setFreez(true);
  advance(3);
  EXPECT_FLOAT_EQ(player().health, 100);
  EXPECT_LT(flatDistance(t.object().position(), {0, 0, 6}), 0.1f);
  t.ApplyDamage(150, {0, 0, 1}, "Untagged");
  EXPECT_TRUE(t.isDead);
}

}  // namespace
}  // namespace pd::test
