/*
 * Drives an Animator component through a running Engine, from a controller file on disk to the
 * state and parameters the component exposes. The fixture writes two small controllers into a
 * scratch folder, points the engine at it, and builds a one-object scene around whatever fields a
 * test passes in. Tests then alternate parameter calls with engine frames, because a trigger or
 * flag changes the state when the engine next advances. The controller library and the captured
 * log outlive a single test, so the fixture resets both before each one.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <fstream>

namespace pd {
namespace {

// A door that opens on a trigger, authored in a controller file of a scratch content folder.
class AnimatorTest : public ::testing::Test {
 protected:
  // The static lambda runs once per process, so the files are written before the first engine is
  // built and then reused. The process id in the folder name keeps test processes running side by
  // side from overwriting each other's files. Each temporary stream closes at the end of its
  // statement, so the JSON is complete on disk when the path is returned.
  static std::filesystem::path content() {
    static const auto dir = [] {
      auto d = std::filesystem::temp_directory_path() / ("pd_anim_" + std::to_string(::getpid()));
      std::filesystem::create_directories(d / "anim");
      std::ofstream(d / "anim" / "door.json") << R"({
        "parameters": [{"name": "open", "type": "trigger"}, {"name": "locked", "type": "bool"}],
        "states": [{"name": "Closed", "loop": true}, {"name": "Opening", "length": 2}, {"name": "Open", "loop": true}],
        "transitions": [
          {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "open"}, {"parameter": "locked", "test": "false"}]},
          {"from": "Opening", "to": "Open", "exitTime": 1}
        ]})";
      std::ofstream(d / "anim" / "broken.json") << R"({"states": [{"name": "A", "length": -1}]})";
      return d;
    }();
    return dir;
  }
  AnimatorTest() : engine(Engine::Options{.content = content()}) {
    AnimatorControllerLibrary::clear();
    log::clearCaptured();
  }
  // Builds the scene text around the given fields, so the JSON passed in must be a whole object.
  // The returned reference points into the engine's world.
  Animator& load(const std::string& fields, bool enabled = true) {
    auto errors = engine.scenes().loadText(R"({"objects": [{"name": "Door", "components": [
        {"type": "Animator", "enabled": )" + std::string(enabled ? "true" : "false") +
                                               R"(, "fields": )" + fields + "}]}]}",
                                           "door.scene.json");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].describe());
    return *engine.world().findPath("/Door")->getComponent<Animator>();
  }
  Engine engine;
};

TEST_F(AnimatorTest, RunsTheNamedControllerOnGameTime) {
  Animator& door = load(R"({"controller": "door"})");
  engine.frame();
  EXPECT_EQ(door.currentState, "Closed");

  // Operations by name, as scene bindings and the driver send them.
  ASSERT_TRUE(door.call("SetTrigger", Arg{std::string("open")}));
  // The transition needs both conditions: the trigger just set, and "locked" being false, which it
  // is without ever having been assigned.
  engine.frame();
  EXPECT_EQ(door.currentState, "Opening");

  // Paused game time holds the animation; 2 s of play finish it.
  engine.setTimeScale(0);
  engine.advanceRealTime(1.0);
  EXPECT_FLOAT_EQ(door.normalizedTime, 0.0f);
  engine.setTimeScale(1);
  // "Opening" lasts 2 s and leaves at exit time 1, its full length, so 2.05 s passes the end with
  // a little to spare.
  engine.advanceGameTime(2.05);
  EXPECT_EQ(door.currentState, "Open");
  EXPECT_EQ(door.type().field("currentState")->write(door), "Open");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsStateButTakesParameters) {
  Animator& door = load(R"({"controller": "door"})", false);
  door.SetTrigger("open");
  // By-name calls carry a single argument, so the parameter and its value travel in one string as
  // name=value.
  door.call("SetBool", Arg{std::string("locked=false")});
  engine.advanceGameTime(1.0);
  EXPECT_EQ(door.currentState, "Closed");

  door.setEnabled(true);
  engine.frame();
  EXPECT_EQ(door.currentState, "Opening") << "the trigger waited while it was disabled";
  engine.advanceGameTime(0.5);
  door.setEnabled(false);
  const float held = door.normalizedTime;
  engine.advanceGameTime(1.0);
  EXPECT_FLOAT_EQ(door.normalizedTime, held);
}

TEST_F(AnimatorTest, AuthoredStartingStateAndUnscaledTime) {
  // The authored state replaces the controller's first state, "Closed", and is already visible
  // before any frame has run.
  Animator& door = load(R"({"controller": "door", "currentState": "Opening", "unscaledTime": true})");
  EXPECT_EQ(door.currentState, "Opening");
  engine.setTimeScale(0);
  engine.advanceRealTime(1.0);
  // One real second of a 2 s state is 0.5; the tolerance of 0.02 allows 0.04 s of frame rounding.
  EXPECT_NEAR(door.normalizedTime, 0.5f, 0.02f);
}

TEST_F(AnimatorTest, BadControllersAndNamesWarnWithoutBreakingTheObject) {
  Animator& broken = load(R"({"controller": "broken"})");
  engine.frame();
  // A controller that fails to parse leaves the state name empty, and the calls below must be
  // harmless on such an animator.
  EXPECT_EQ(broken.currentState, "");
  broken.SetBool("anything", true);
  broken.Play("A");

  bool reported = false;
  for (const auto& line : log::takeLines())
    reported = reported || line.find("broken.json: /states/0/length") != std::string::npos;
  EXPECT_TRUE(reported);

  Animator& door = load(R"({"controller": "door"})");
  door.SetBool("missing", true);
  door.SetBool("missing", true);
  door.call("SetBool", Arg{std::string("locked")});  // no value
  int warnings = 0;
  // Each matching line adds one, so the two identical SetBool calls above must have produced a
  // single warning between them.
  for (const auto& line : log::takeLines()) warnings += line.find("'missing'") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "a name called every frame warns once";
  EXPECT_FALSE(door.GetBool("locked"));
}

}  // namespace
}  // namespace pd
