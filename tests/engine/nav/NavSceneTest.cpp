/*
 * Runs the navigation system inside a real Engine: scenes are loaded from JSON text, their
 * colliders become a mesh, and NavMeshAgent components move their objects as frames pass. Loading
 * a scene starts the mesh build, so options have to be set before the load they should affect. The
 * tests cover agent movement, area modifiers, baked meshes, builds in the background and what
 * happens while there is no mesh yet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/ScratchDir.h"

namespace pd {
namespace {

// The wall room again, as a scene: a floor on layer 0, a wall splitting it on layer 1, and a
// crate on layer 5 that the surface leaves out.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "Collider", "fields": {"size": [20, 1, 20]}}]},
  {"name": "Wall", "layer": 1, "position": [0, 1, 0],
   "components": [{"type": "Collider", "fields": {"size": [1, 2, 10]}}]},
  {"name": "Crate", "layer": 5, "position": [-5, 1, 7],
   "components": [{"type": "Collider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Level", "components": [{"type": "NavMeshSurface",
     "fields": {"agentRadius": 0.5, "cellSize": 0.2, "tileSize": 0, "layerMask": LAYERS}}]},
  {"name": "Enemy", "position": [-5, 0, 0],
   "components": [{"type": "NavMeshAgent", "fields": {"speed": 4, "acceleration": 40}}]}
]})";

// Fills in the layer mask and can cut out the surface object. Mask 3 has bits 0 and 1 set and
// takes floor and wall, 1 takes the floor alone, and 0 takes nothing.
std::string scene(int layers = 3, bool withSurface = true) {
  std::string s = kScene;
  s.replace(s.find("LAYERS"), 6, std::to_string(layers));
  if (!withSurface) {
    const auto from = s.find("  {\"name\": \"Level\"");
    // Erasing from the start of one entry to the start of the next takes the comma along, so the
    // JSON stays valid.
    s.erase(from, s.find("  {\"name\": \"Enemy\"") - from);
  }
  return s;
}

class NavSceneTest : public ::testing::Test {
 protected:
  // The mesh comes from colliders, so physics is set up before navigation. The engine owns the
  // added system, and nav is a plain pointer to it.
  NavSceneTest() {
    PhysicsSystem::of(engine);
    nav = &engine.addSystem(std::make_unique<NavSystem>());
  }
  // Each loading error is reported as a failure, but the test goes on.
  void load(const std::string& text = scene()) {
    const auto errors = engine.scenes().loadText(text, "nav.scene.json");
    for (const auto& e : errors) ADD_FAILURE() << e.describe();
  }
  // Looks the component up anew on every call, because a load replaces the objects. It needs a
  // loaded scene with an Enemy, and a reference kept from before a load must not be used after it.
  NavMeshAgent& enemy() { return *engine.world().findPath("/Enemy")->getComponent<NavMeshAgent>(); }
  glm::vec3 enemyAt() { return engine.world().findPath("/Enemy")->position(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }

  Engine engine;
  NavSystem* nav = nullptr;
};

TEST_F(NavSceneTest, SceneLoadBuildsTheMeshFromTheSurfacesLayers) {
  load();
  ASSERT_TRUE(nav->mesh()) << nav->lastBuild().error;
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({-5, 0.5f, -5}, hit, 1.0f, 1));
  EXPECT_TRUE(hit.hit);
  EXPECT_EQ(hit.mask, 1);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  // The crate on layer 5 is not in the mesh: its footprint is open floor.
  EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, 7}, hit, 0.2f, 1));
  // The wall on layer 1 is: nothing within reach inside it.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, 1));
  // The miss must also clear the flag that the earlier hits had set.
  EXPECT_FALSE(hit.hit);
  EXPECT_TRUE(enemy().isOnNavMesh());
}

TEST_F(NavSceneTest, AgentMovesItsObjectAroundTheWallFacingWhereItGoes) {
  load();
  NavMeshAgent& a = enemy();
  // At 720 degrees a second the agent can make a full turn within the 30 frames before its facing
  // is checked.
  a.angularSpeed = 720.0f;
  ASSERT_TRUE(a.SetDestination({5, 0, 0}));
  EXPECT_TRUE(a.pathPending());
  frames(1);
  EXPECT_FALSE(a.pathPending());
  EXPECT_GT(a.remainingDistance(), 14.0f);  // round the wall, not the 10 m through it
  // The field is a copy taken during the frame, so it may lag slightly behind the live value.
  EXPECT_NEAR(a.reportedRemainingDistance, a.remainingDistance(), 0.2f);
  int framesTaken = 0;
  // About 15 m at 4 m/s takes some 225 frames, so 600 leaves plenty of room and still ends the
  // loop for a stuck agent.
  while (glm::distance(enemyAt(), glm::vec3(5, 0, 0)) > 0.3f && framesTaken < 600) {
    frames(1);
    ++framesTaken;
    const glm::vec3 p = enemyAt();
    ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 5.0f) << "inside the wall at frame " << framesTaken;
    // Checked once, when the agent is well under way: a dot product above 0.9 means facing within
    // about 26 degrees of the direction of travel.
    if (framesTaken == 30) {
      const glm::vec3 v = a.velocity();
      EXPECT_GT(glm::dot(glm::normalize(glm::vec2(v.x, v.z)),
                         glm::vec2(engine.world().findPath("/Enemy")->forward().x,
                                   engine.world().findPath("/Enemy")->forward().z)),
                0.9f);
    }
  }
  EXPECT_LT(framesTaken, 600);
  EXPECT_LT(a.remainingDistance(), 0.3f);
  // 14 m at 4 m/s and 60 frames a second is 210 frames; less a tenth for tolerance, anything under
  // 189 would be too fast.
  EXPECT_GT(framesTaken, 14.0f / 4.0f * 60.0f * 0.9f);  // no faster than its speed allows
}

TEST_F(NavSceneTest, IsStoppedHoldsTheObjectAndPausedTimeFreezesIt) {
  load();
  NavMeshAgent& a = enemy();
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  frames(20);
  a.isStopped = true;
  // Braking from 4 m/s at 40 m/s² takes 0.1 s, or 6 frames, so the agent is at rest when its
  // position is recorded.
  frames(10);
  const glm::vec3 held = enemyAt();
  frames(30);
  EXPECT_LT(glm::distance(enemyAt(), held), 1e-3f);
  EXPECT_TRUE(a.hasPath());

  a.isStopped = false;
  // The agent is free to go again, so for these frames only the stopped clock holds it in place.
  engine.setTimeScale(0.0);
  frames(30);
  EXPECT_LT(glm::distance(enemyAt(), held), 1e-3f);
  engine.setTimeScale(1.0);
  frames(180);
  EXPECT_LT(glm::distance(enemyAt(), glm::vec3(-5, 0, 8)), 0.3f);
}

TEST_F(NavSceneTest, StoppingDistanceBrakesShortOfTheDestination) {
  load();
  NavMeshAgent& a = enemy();
  a.stoppingDistance = 3.0f;
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  frames(300);
  const float left = glm::distance(enemyAt(), glm::vec3(-5, 0, 8));
  EXPECT_GT(left, 2.0f);
  // The agent should come to rest about 3 m short, after roughly 5 of the 8 m. The lower bound
  // catches one that ignores the distance, the upper one an agent that gives up early.
  EXPECT_LT(left, 3.1f);
  EXPECT_LT(glm::length(a.velocity()), 0.05f);
}

TEST_F(NavSceneTest, MovingTheObjectByHandWarpsTheAgent) {
  load();
  NavMeshAgent& a = enemy();
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  frames(10);
  engine.world().findPath("/Enemy")->setPosition({5, 0, -5});
  frames(1);
  // The object has to stay where it was put and not be pulled back to the agent's old place in the
  // crowd.
  EXPECT_LT(glm::distance(glm::vec2(enemyAt().x, enemyAt().z), glm::vec2(5, -5)), 0.2f);
  // The new place is across the wall, so the way to the old destination is now about 18 m, or 270
  // frames at full speed.
  frames(600);
  EXPECT_LT(glm::distance(enemyAt(), glm::vec3(-5, 0, 8)), 0.3f);  // still going to the old destination
}

TEST_F(NavSceneTest, DisabledAndDestroyedAgentsLeaveTheCrowd) {
  load();
  NavMeshAgent& a = enemy();
  const NavAgentId id = a.crowdId();
  ASSERT_TRUE(nav->crowd()->contains(id));
  EXPECT_EQ(nav->agentAt(id).get(), &a);
  a.setEnabled(false);
  // Disabling takes effect at once, without a frame in between, and the component then refuses
  // destinations.
  EXPECT_FALSE(nav->crowd()->contains(id));
  EXPECT_FALSE(a.SetDestination({5, 0, 0}));
  a.setEnabled(true);
  ASSERT_TRUE(a.crowdId().assigned());
  // Enabling joins the crowd again, so the id has to be read afresh for the checks after the
  // object is destroyed.
  const NavAgentId again = a.crowdId();
  engine.world().destroy(engine.world().findPath("/Enemy"));
  frames(1);
  EXPECT_FALSE(nav->crowd()->contains(again));
  EXPECT_EQ(nav->crowd()->size(), 0);
  EXPECT_FALSE(nav->agentAt(again));
}

TEST_F(NavSceneTest, SceneWithoutASurfaceStillGivesItsAgentsAMesh) {
  load(scene(3, false));
  ASSERT_TRUE(nav->mesh());
  EXPECT_TRUE(enemy().SetDestination({5, 0, 0}));
  frames(1);
  // More than 14 m shows that the wall went into this mesh too; a bare floor would give 10 m.
  EXPECT_GT(enemy().remainingDistance(), 14.0f);
}

TEST_F(NavSceneTest, ModifiersGiveCollidersTheirAreaOrLeaveThemOut) {
  // The modifier on Props has to reach its child Crate, which has none of its own. Mud is a slab
  // only 0.1 m high whose collider carries area 3.
  load(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "Collider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Mud", "position": [5, 0.05, 0],
     "components": [{"type": "Collider", "fields": {"size": [4, 0.1, 4]}},
                    {"type": "NavMeshModifier", "fields": {"area": 3}}]},
    {"name": "Props", "components": [{"type": "NavMeshModifier", "fields": {"ignoreFromBuild": true}}],
     "children": [{"name": "Crate", "position": [-5, 1, 0],
                   "components": [{"type": "Collider", "fields": {"size": [2, 2, 2]}}]}]},
    {"name": "Level", "components": [{"type": "NavMeshSurface", "fields": {"tileSize": 0}}]}
  ]})");
  ASSERT_TRUE(nav->mesh()) << nav->lastBuild().error;
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0.1f, 0}, hit, 0.3f, NavMesh::AllAreas));
  // The hit reports its area as a mask bit, so area 3 comes back as 8.
  EXPECT_EQ(hit.mask, 1 << 3);
  // Ordinary floor starts 2 m away at the edge of the mud, far outside the 0.3 m radius.
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0.1f, 0}, hit, 0.3f, 1));
  // The ignored crate leaves open floor where it stands.
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, 0}, hit, 0.2f, 1));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
}

TEST_F(NavSceneTest, ABakedMeshIsLoadedInsteadOfBuiltAndAChangedLevelIsNot) {
  const auto dir = scratchPath("nav-baked");
  std::filesystem::remove_all(dir);
  load();
  // Bakes from the scene as it is loaded now; the mesh is found again only while geometry and
  // settings give the same key.
  ASSERT_TRUE(nav->bake(engine.world().findPath("/Level")->getComponent<NavMeshSurface>(), dir));
  NavSystem::Options options;
  options.bakedDir = dir;
  nav->setOptions(options);
  // The same scene gives the same key, so this load takes the mesh from the baked directory.
  load();
  EXPECT_TRUE(nav->lastBuild().fromCache);
  EXPECT_TRUE(nav->mesh());
  load(scene(1));  // the floor alone: other geometry, other key
  EXPECT_FALSE(nav->lastBuild().fromCache);
  EXPECT_TRUE(nav->mesh());
  std::filesystem::remove_all(dir);
}

TEST_F(NavSceneTest, BackgroundBuildLetsFramesRunAndAgentsSetOffWhenItLands) {
  NavSystem::Options options;
  options.buildInBackground = true;
  nav->setOptions(options);
  load();
  NavMeshAgent& a = enemy();
  // The order is accepted although the mesh may not be there yet, and the agent must carry it out
  // without being told again.
  EXPECT_TRUE(a.SetDestination({-5, 0, 8}));
  // Frames go on running during the wait, and the count is capped so that a build that never ends
  // fails the test.
  for (int i = 0; i < 10000 && nav->building(); ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(nav->mesh()) << nav->lastBuild().error;
  frames(240);
  EXPECT_LT(glm::distance(enemyAt(), glm::vec3(-5, 0, 8)), 0.3f);
}

TEST_F(NavSceneTest, ABackgroundBuildForAnUnloadedLevelIsDropped) {
  NavSystem::Options options;
  options.buildInBackground = true;
  nav->setOptions(options);
  load();
  // Makes sure the build is still under way, otherwise the next load would have nothing to drop.
  ASSERT_TRUE(nav->building());
  load(R"({"objects": [{"name": "Empty"}]})");
  EXPECT_FALSE(nav->building());
  // Gives the dropped build at least 100 ms to finish, so that a late result would show up as a
  // mesh.
  for (int i = 0; i < 50; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(nav->mesh());
}

TEST_F(NavSceneTest, NoMeshMeansQueriesFailAndDestinationsWait) {
  NavMeshHit hit;
  // Set beforehand so that the check below proves the failed query cleared it.
  hit.hit = true;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
  EXPECT_FALSE(hit.hit);
  NavPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));

  load(scene(0));  // the surface takes no layers: nothing to build from
  EXPECT_FALSE(nav->mesh());
  NavMeshAgent& a = enemy();
  EXPECT_TRUE(a.SetDestination({-5, 0, 8}));
  // Without any mesh the destination waits; with a mesh, a point too far from it is refused
  // outright.
  EXPECT_TRUE(a.pathPending());
  frames(5);
  // Compared exactly, because an agent that is waiting must not move its object at all.
  EXPECT_EQ(enemyAt(), glm::vec3(-5, 0, 0));

  // The mesh arrives later (BuildNavMesh after the level is ready): the agent sets off.
  engine.world().findPath("/Level")->getComponent<NavMeshSurface>()->layerMask = 3;
  engine.world().findPath("/Level")->getComponent<NavMeshSurface>()->BuildNavMesh();
  // The background option is off here, so the mesh is ready as soon as BuildNavMesh returns.
  ASSERT_TRUE(nav->mesh());
  frames(240);
  EXPECT_LT(glm::distance(enemyAt(), glm::vec3(-5, 0, 8)), 0.3f);
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// A scene loaded in the background gets its mesh from the loading thread, the same mesh a load at once builds
// from the running scene's colliders, and the frame that switches builds nothing.
TEST_F(NavSceneTest, ABackgroundLoadBringsTheMeshBuiltOnTheLoadingThread) {
  load();
  ASSERT_TRUE(nav->mesh());
  // Key and count are copied out because the next load replaces the mesh they are compared with.
  const std::uint64_t builtHere = nav->mesh()->key();
  const int polygons = nav->mesh()->polygonCount();

  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("pd_nav_async_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // loading thread reads it.
  std::ofstream(dir / "level.json") << scene();
  engine.scenes().setList({{0, "Level", dir / "level.json"}});
  engine.scenes().setBackgroundTiming(BackgroundTiming::FollowThread);
  auto op = engine.scenes().loadAsync(0);
  for (int i = 0; i < 2000 && !op->isDone; ++i) {
    frames(1);
    if (!op->isDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Removed before the assertions, since a failing one leaves the test at once and would skip the
  // cleanup.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(op->isDone);
  ASSERT_TRUE(op->errors.empty());
  ASSERT_TRUE(nav->mesh());
  // The loading thread worked from the file and not from live colliders, so equal keys show that
  // both ways gather the same geometry and settings.
  EXPECT_EQ(nav->mesh()->key(), builtHere);
  EXPECT_EQ(nav->mesh()->polygonCount(), polygons);
  EXPECT_FALSE(nav->building());
  EXPECT_TRUE(enemy().isOnNavMesh());
}

}  // namespace
}  // namespace pd
