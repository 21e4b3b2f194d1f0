/*
 * Plays the level 0 control tutorial in game time and checks its prompts, control buttons and
 * saved keys. The look swipe enters through the static flag touchPressed, the other steps through
 * the press methods of GameplayController. A step takes its prompt away first and brings the next
 * prompt and control later, so a test has to let about three seconds pass before it presses the
 * next one. Saved keys mark the steps already taught, and those bring up no further prompt.
 */
#include "GameFixture.h"

#include "game/mission/GameplayController.h"

namespace pd::test {
namespace {

const char* kControls[] = {"/Controls/Joystick", "/Controls/Zoom", "/Controls/Fire", "/Controls/Jump",
                           "/Controls/Weapon", "/Controls/Grenade", "/Controls/Crouch"};
const char* kKeys[] = {"TutorialStart", "SwipeTouch", "PressFire", "PressZoom", "ChangeWeapon", "PressGrenade",
                       "PressJump"};

class TutorialTest : public GameTest {
 protected:
  // Looked up on every call, so no reference is kept from one loaded level to the next.
  GameplayController& controller() { return *engine.world().findComponent<GameplayController>(); }
  /// Runs one step: the press, then checks the prompt goes at 1.5 s and the next control comes at 3 s.
  void step(void (GameplayController::*press)(), const char* prompt, const char* nextPrompt, const char* nextControl) {
    SCOPED_TRACE(prompt);
    (controller().*press)();
    (controller().*press)();  // a second press during the step changes nothing
    // The checks fall at 1.4 s, 1.6 s and 3.1 s after the press, just before and after the 1.5 s
    // limit and just after the 3 s one.
    advance(1.4);
    EXPECT_TRUE(active(prompt));
    advance(0.2);
    EXPECT_FALSE(active(prompt));
    EXPECT_FALSE(active(nextControl));
    advance(1.5);
    // The jump step is the last and has no prompt after it, so it passes null here and only its
    // control is checked.
    if (nextPrompt) {
      EXPECT_TRUE(active(nextPrompt));
    }
    EXPECT_TRUE(active(nextControl));
  }
};

TEST_F(TutorialTest, AFreshInstallationWalksThroughEveryControlOnce) {
  startLevel({{.target = 3, .terrorists = 3}});
  EXPECT_TRUE(active("/Prompts/Swipe"));
  for (const char* c : {"/Controls/Joystick", "/Controls/Zoom", "/Controls/Fire", "/Controls/Jump", "/Controls/Weapon",
                        "/Controls/Crouch"})
    EXPECT_FALSE(active(c)) << c;
  // The grenade button is hidden by a step of its own, still visible now and gone by 3.1 s, so the
  // loop above leaves it out.
  EXPECT_TRUE(active("/Controls/Grenade"));
  advance(3.1);
  EXPECT_FALSE(active("/Controls/Grenade"));

  // The look swipe arrives through the shared flag the look pad raises.
  GameplayController::touchPressed = true;
  frames(1);
  EXPECT_FALSE(GameplayController::touchPressed);
  EXPECT_TRUE(GameplayController::noAcess);
  // Same timing as in step(), written out because the swipe starts from a flag and not from a
  // press method.
  advance(1.6);
  EXPECT_FALSE(active("/Prompts/Swipe"));
  advance(1.5);
  EXPECT_TRUE(active("/Prompts/Fire"));
  EXPECT_TRUE(active("/Controls/Fire"));

  // The order is fixed: the next prompt named in each call is the one the following call starts
  // with.
  step(&GameplayController::PressFireBtn, "/Prompts/Fire", "/Prompts/Zoom", "/Controls/Zoom");
  step(&GameplayController::PressZoomBtn, "/Prompts/Zoom", "/Prompts/Weapon", "/Controls/Weapon");
  step(&GameplayController::ChangeWeaponButton, "/Prompts/Weapon", "/Prompts/Grenade", "/Controls/Grenade");
  step(&GameplayController::PressGeranadeBtn, "/Prompts/Grenade", "/Prompts/Jump", "/Controls/Jump");
  step(&GameplayController::PressJumpBtn, "/Prompts/Jump", nullptr, "/Controls/Joystick");
  for (const char* c : kControls) EXPECT_TRUE(active(c)) << c;
  for (const char* k : kKeys) EXPECT_EQ(prefs().GetInt(k), 1) << k;
}

TEST_F(TutorialTest, AHalfDoneTutorialHidesNothingAndResumesAtThePressedStep) {
  // These keys say that the swipe and fire steps are done, so zoom is the first press that still
  // teaches something.
  for (const char* k : {"TutorialStart", "SwipeTouch", "PressFire"}) prefs().SetInt(k, 1);
  startLevel({{.target = 3, .terrorists = 3}});
  for (const char* c : kControls) EXPECT_TRUE(active(c)) << c;
  EXPECT_FALSE(active("/Prompts/Swipe"));
  controller().PressFireBtn();
  advance(3.1);
  // Fire was already taught, so pressing it must not lead on to the zoom prompt.
  EXPECT_FALSE(active("/Prompts/Zoom"));
  controller().PressZoomBtn();
  advance(3.1);
  EXPECT_TRUE(active("/Prompts/Weapon"));
  EXPECT_EQ(prefs().GetInt("PressZoom"), 1);
  // The swipe was taught already: it is consumed and shows nothing.
  GameplayController::touchPressed = true;
  frames(1);
  EXPECT_TRUE(GameplayController::noAcess);
  advance(3.1);
  EXPECT_FALSE(active("/Prompts/Fire"));
}

TEST_F(TutorialTest, OnOtherLevelsNoStepRunsAndASwipeWaitsForLevelZero) {
  startLevel({{}, {}}, 1);
  controller().PressFireBtn();
  GameplayController::touchPressed = true;
  advance(3.5);
  for (const char* k : kKeys) EXPECT_FALSE(prefs().HasKey(k)) << k;
  for (const char* c : kControls) EXPECT_TRUE(active(c)) << c;
  // The flag is static and nothing consumed it on level 1, so it is still raised when level 0
  // loads and is taken there in the first frames.
  EXPECT_TRUE(GameplayController::touchPressed);
  startLevel({{}, {}}, 0);
  frames(1);
  EXPECT_FALSE(GameplayController::touchPressed);
  EXPECT_EQ(prefs().GetInt("SwipeTouch"), 1);
}

}  // namespace
}  // namespace pd::test
