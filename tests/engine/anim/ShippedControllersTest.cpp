/*
 * Runs the controllers in the game's own content folder, so an edit to those files that breaks
 * expected behaviour shows up here. Most checks step a bare state machine by hand at 60 updates a
 * second, with no engine or scene involved. The horse check uses a full engine instead, since root
 * motion has to reach a scene object's position and heading.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace pd {
namespace {

const std::filesystem::path kContent = std::filesystem::path(PARADROP_SOURCE_DIR) / "content";

AnimatorMachine shipped(const std::string& name) {
  auto c = AnimatorControllerLibrary::get(name, kContent);
  EXPECT_NE(c, nullptr) << name;
  return AnimatorMachine(c);
}

TEST(ShippedControllers, AllParse) {
  AnimatorControllerLibrary::clear();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "anim")) {
    // The stem drops folder and extension, leaving the bare name the library looks up: "fade.json"
    // is asked for as "fade".
    EXPECT_NE(AnimatorControllerLibrary::get(entry.path().stem().string(), kContent), nullptr) << entry.path();
    ++count;
  }
  // An empty folder would otherwise pass without having parsed anything.
  EXPECT_GT(count, 0);
}

TEST(ShippedControllers, EnemyHitReactionsStopAtDeath) {
  AnimatorMachine m = shipped("terrorist");
  for (const char* hit : {"Hitted_1", "Hitted_2", "Hitted_3"}) {
    // Going back to "Locomotion" each round gives every hit the same starting point instead of the
    // previous reaction.
    m.play("Locomotion");
    m.setTrigger(hit);
    m.update(1.0f / 60);
    EXPECT_EQ(m.stateName(), hit);
  }
  m.play("Dead");
  m.setTrigger("Hitted_2");
  // 120 updates are two seconds, long enough to expose a transition that leaves "Dead" late.
  for (int i = 0; i < 120; ++i) m.update(1.0f / 60);
  EXPECT_EQ(m.stateName(), "Dead") << "a hit on a dead body changes nothing";
}

TEST(ShippedControllers, FadeOverlayOpacityFollowsTheFlag) {
  AnimatorMachine m = shipped("fade");
  EXPECT_FLOAT_EQ(m.curve("opacity", -1), 0.0f);
  m.setBool("fade", true);
  // 31 updates are about 0.52 s, where the opacity should be half way; the next 60 bring the total
  // to about 1.5 s, past the end of the ramp.
  for (int i = 0; i < 31; ++i) m.update(1.0f / 60);
  EXPECT_NEAR(m.curve("opacity"), 0.5f, 0.02f);
  for (int i = 0; i < 60; ++i) m.update(1.0f / 60);
  EXPECT_FLOAT_EQ(m.curve("opacity"), 1.0f) << "holds black";
  m.setBool("fade", false);
  for (int i = 0; i < 75; ++i) m.update(1.0f / 60);
  EXPECT_EQ(m.stateName(), "Clear");
  EXPECT_FLOAT_EQ(m.curve("opacity"), 0.0f);
}

TEST(ShippedControllers, HorseMovesByItsAnimation) {
  Engine engine(Engine::Options{.content = kContent});
  SceneObject& horse = engine.world().create("Horse");
  Animator& a = horse.addComponent<Animator>();
  a.controller = "horse";
  a.applyRootMotion = true;
  engine.advanceGameTime(1.0);
  EXPECT_EQ(a.currentState, "Idle");
  // The comparison is exact: with root motion on, a second of idling must not drift the horse at
  // all.
  EXPECT_EQ(horse.position(), glm::vec3(0.0f));

  a.SetBool("Run", true);
  engine.advanceGameTime(1.0);
  EXPECT_EQ(a.currentState, "Gallop");
  EXPECT_GT(horse.position().z, 7.0f) << "forward, easing in over the cross-fade";
  EXPECT_NEAR(horse.position().x, 0.0f, 1e-4f);

  // The joystick pushed left sets TurnRight: the horse bears left (toward -x when facing +z).
  a.SetBool("TurnRight", true);
  engine.advanceGameTime(1.0);
  EXPECT_EQ(a.currentState, "GallopLeft");
  // For a level heading, a forward x below -0.5 means the horse has turned more than 30 degrees
  // from +z.
  EXPECT_LT(horse.forward().x, -0.5f);

  for (const char* p : {"Run", "TurnRight"}) a.SetBool(p, false);
  engine.advanceGameTime(1.0);
  EXPECT_EQ(a.currentState, "Idle");
}

}  // namespace
}  // namespace pd
