// The parachute intro on the shipped "CutScene" scene, and its pieces on small scenes of their own.
#include "../GameFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CutSceneController.h"
#include "game/combat/RemoveableScript.h"

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

using nlohmann::json;

class IntroTest : public GameTest {
 protected:
  IntroTest() : dir(std::filesystem::temp_directory_path() / ("pd_intro_test_" + std::to_string(::getpid()))) {
    PhysicsSystem::of(engine);
    engine.addSystem(std::make_unique<NavSystem>());
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "next.json") << R"({"name": "Next", "objects": [{"name": "Loading1Root"}]})";
    engine.scenes().setList({{2, "CutScene", engine.contentDir() / "scenes/cutscene.json"},
                             {4, "Loading 1", dir / "next.json"}});
  }
  ~IntroTest() override { std::filesystem::remove_all(dir); }

  /// Loads the shipped intro for a level and runs its first frames.
  void startIntro(int level) {
    prefs().SetInt("SelectedLevel", level);
    auto errors = engine.scenes().loadNow("CutScene");
    for (auto& e : errors) ADD_FAILURE() << e.describe();
    frames(2);
  }
  CutSceneController& intro() { return *engine.world().findComponent<CutSceneController>(); }
  /// Waits for the drop point and taps Jump.
  void jump() {
    advance(CutSceneController::kFlight + 1.1);
    ASSERT_TRUE(active("/Canvas/Jump"));
    tap("/Canvas/Jump");
    frames(1);
  }
  void tap(const std::string& path) {
    SceneObject* o = at(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    o->sendMessage("Press");
    o->sendMessage("Release");
  }
  SceneObject* jumper() { return engine.world().findPath("/Jumper"); }
  float drag() { return jumper()->getComponent<Rigidbody>()->drag; }
  bool left() { return at("/Loading1Root") != nullptr; }
  /// Runs until the intro leaves or the landing panel shows, at most `seconds`.
  void untilLanded(double seconds) {
    for (double t = 0; t < seconds && !left() && !active("/Canvas/Landed"); t += 0.1) advance(0.1);
  }

  std::filesystem::path dir;
};

TEST_F(IntroTest, LevelZeroNeverOffersSkipAndLandsOnThePanel) {
  prefs().SetInt("skip", 1);
  startIntro(0);
  EXPECT_FALSE(active("/Canvas/Skip"));
  jump();
  EXPECT_FALSE(active("/Canvas/Skip"));
  tap("/Canvas/OpenParachute");
  frames(1);
  at("/Canvas/Boost")->sendMessage("Press");
  untilLanded(60);
  EXPECT_FALSE(left());
  EXPECT_TRUE(active("/Canvas/Landed"));
  EXPECT_FALSE(active("/Canvas/Skip"));
  EXPECT_TRUE(jumper()->getComponent<RemoveableScript>()->landed());
  // On the ground the boost button goes (it showed dimmed behind the panel) and the canopy falls in.
  EXPECT_FALSE(active("/Canvas/Boost"));
  EXPECT_FLOAT_EQ(drag(), 1.0f);
  EXPECT_TRUE(active("/Jumper/Parachute/Canopy"));
  advance(1.5);
  EXPECT_FALSE(active("/Jumper/Parachute/Canopy"));
  EXPECT_TRUE(active("/Jumper/Parachute/ChuteCamera"));
  // The panel's button goes on to the loading screen.
  at("/Canvas/Landed/Continue")->sendMessage("Press");
  at("/Canvas/Landed/Continue")->sendMessage("Release");
  frames(2);
  EXPECT_TRUE(left());
}

TEST_F(IntroTest, SkipIsOfferedFromTheSecondIntroOnAndGoesStraightToLoading) {
  startIntro(3);  // the first intro of an installation keeps Skip as authored (hidden)
  EXPECT_FALSE(active("/Canvas/Skip"));
  EXPECT_EQ(prefs().GetInt("skip"), 1);
  startIntro(3);
  ASSERT_TRUE(active("/Canvas/Skip"));
  tap("/Canvas/Skip");
  frames(2);
  EXPECT_TRUE(left());
}

TEST_F(IntroTest, OtherLevelsLandOnTheirOwnDropZoneAndLoadTheLevel) {
  startIntro(3);
  jump();
  // Level 3 is a compound level: the helicopter hovers over the compound's drop zone.
  EXPECT_NEAR(jumper()->position().x, 2000, 80);
  untilLanded(120);
  EXPECT_TRUE(left());
}

TEST_F(IntroTest, TheParachuteOpensByItselfTwentyOnePointFourSecondsAfterJump) {
  startIntro(1);
  jump();
  advance(CutSceneController::kAutoOpen - 0.1);
  EXPECT_FALSE(intro().openParachuteClick);
  EXPECT_TRUE(active("/Canvas/OpenParachute"));
  advance(0.2);
  EXPECT_TRUE(intro().openParachuteClick);
  EXPECT_FALSE(active("/Canvas/OpenParachute"));
  EXPECT_TRUE(active("/Canvas/Boost"));
  EXPECT_TRUE(active("/Jumper/Parachute"));  // hung on the jumper, coming down with him
  EXPECT_LT(jumper()->position().y, 100.0f);  // a real fall: about 10 m/s once the drag holds it
  EXPECT_GT(jumper()->position().y, 20.0f);
}

TEST_F(IntroTest, OpeningEarlyLeavesTheAutomaticOpeningNothingToDo) {
  startIntro(1);
  jump();
  advance(3);
  tap("/Canvas/OpenParachute");
  frames(1);
  ASSERT_TRUE(intro().openParachuteClick);
  logged("");
  advance(CutSceneController::kAutoOpen);
  EXPECT_TRUE(logged("open the parachute").empty());
  EXPECT_TRUE(active("/Jumper/Parachute"));
}

TEST_F(IntroTest, BoostLowersTheDragWhileHeldAndRestoresItOnRelease) {
  startIntro(1);
  jump();
  EXPECT_FLOAT_EQ(drag(), 1.0f);
  tap("/Canvas/OpenParachute");
  frames(1);
  at("/Canvas/Boost")->sendMessage("Press");
  frames(3);
  EXPECT_FLOAT_EQ(drag(), 0.3f);
  EXPECT_TRUE(jumper()->getComponent<RemoveableScript>()->boost);
  at("/Canvas/Boost")->sendMessage("Release");
  frames(3);
  EXPECT_FLOAT_EQ(drag(), 1.0f);
  EXPECT_EQ(logged("OnPointerDown called.").size(), 1u);
}

TEST_F(IntroTest, TheFlyingCameraSwitchesItselfOffAtTheEndMarker) {
  startIntro(0);
  EXPECT_TRUE(active("/FlyCamera"));
  advance(10);
  EXPECT_FALSE(active("/FlyCamera"));
  EXPECT_EQ(logged("camera false").size(), 1u);
}

TEST_F(IntroTest, TheSoldierRunsToTheHelicopterWhichTakesOffWithHimAboard) {
  startIntro(0);
  const glm::vec3 pad = at("/Helicopter")->position();
  advance(15);
  EXPECT_FALSE(active("/Runner/Soldier"));
  EXPECT_TRUE(active("/Helicopter/Crew"));
  EXPECT_TRUE(active("/Helicopter/HeliCamera"));
  EXPECT_GT(at("/Helicopter")->position().y, pad.y + 5);
}

// Small scenes for what the shipped intro never does.
class IntroPiecesTest : public GameTest {
 protected:
  void loadObjects(json objects) {
    if (!objects.is_array()) objects = json::array({std::move(objects)});  // one object in braces (clang)
    auto errors = engine.scenes().loadText(json{{"name", "Pieces"}, {"objects", objects}}.dump(), "Pieces");
    for (auto& e : errors) ADD_FAILURE() << e.describe();
    frames(1);
  }
};

TEST_F(IntroPiecesTest, RotorsTurnByTheirSpeedEveryFrame) {
  loadObjects({obj("Heli", {comp("HelicopterWingsRotation", {{"HeliCopterWing1", "/Heli/Main"},
                                                             {"HeliCopterWing2", "/Heli/Tail"}, {"xAxisSpeed", 30}})},
                   {obj("Main"), obj("Tail")})});
  frames(2);  // three frames in all
  const glm::vec3 main = glm::degrees(glm::eulerAngles(at("/Heli/Main")->localRotation()));
  const glm::vec3 tail = glm::degrees(glm::eulerAngles(at("/Heli/Tail")->localRotation()));
  EXPECT_NEAR(main.z, -60.0f, 0.01f);  // 300 degrees about Z
  EXPECT_NEAR(tail.x, 90.0f, 0.01f);   // 90 about X
}

TEST_F(IntroPiecesTest, MissingPiecesAreSkippedWithALogLineAndAnUnknownLevelUsesTheFirstDropPoint) {
  prefs().SetInt("SelectedLevel", 40);
  loadObjects({obj("Drop0"), obj("Template", {}, {obj("Body"), obj("Jumper"), obj("View")}),
               obj("Intro", {comp("CutSceneController", {{"playerPositions", {"/Drop0"}}, {"flyHelicopter", "/Template"}})})});
  at("/Drop0")->setPosition({50, 200, 0});
  at("/Template")->setActive(false);
  advance(CutSceneController::kFlight + 1.1);
  EXPECT_EQ(logged("no drop point for level 40").size(), 1u);
  auto* c = engine.world().findComponent<CutSceneController>();
  c->jumpNow();  // the copy has no "helicop" tag: every step finds nothing and says so
  advance(CutSceneController::kAutoOpen + 1);
  EXPECT_TRUE(c->openParachuteClick);
  const std::vector<std::string> lines = logged("step skipped");
  auto saying = [&](const std::string& what) {
    return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(saying("jump: no active object tagged \"helicop\""), 1);
  EXPECT_EQ(saying("free fall: no active object tagged \"Flyer\""), 1);
  EXPECT_EQ(saying("open the parachute: no active object tagged \"Flyer\""), 1);
}

}  // namespace
}  // namespace pd::test
