/*
 * Drives the input bridge the way the on-screen controls do and checks what it passes on to the
 * kit. Each test starts from a one-terrorist level loaded by SetUp(). It then feeds the stick, the
 * pad or a button handler, lets a frame or a direct onFrame() call carry the input through, and
 * reads the bridge's record or the FakeKit. The sniper test loads its own levels and reads the
 * loadout from a vector at file scope.
 */
#include "GameFixture.h"

#include "engine/core/Registry.h"
#include "game/combat/InputControl.h"
#include "game/core/WeaponEquipper.h"
#include "game/mission/GameManager.h"
#include "game/mission/GameplayController.h"
#include "game/combat/DragHandeler.h"
#include "kits/controls/Joystick.h"
#include "kits/controls/TouchPad.h"

namespace pd::test {
namespace {

// Kept outside the component, so the test can read it without finding the equipper. Empty means
// that no loadout was asked for since the last clear.
std::vector<int> equipped;

/// Records the sniper loadout the controller asks for.
class FakeEquipper : public Component, public WeaponEquipper {
  PD_COMPONENT(FakeEquipper)
 public:
  void setWeapon(int wID, int b) override { equipped = {wID, b}; }
};
// There are no fields or ops to expose, but the type must be registered for a scene to create it
// by name.
PD_REGISTER(FakeEquipper) {}

class InputBridgeTest : public GameTest {
 protected:
  // The setting is stored before the level starts, and startLevel() leaves it in place. With a
  // target of 1, a single kill meets the goal.
  void SetUp() override {
    prefs().SetInt("TutorialStart", 1);  // the tutorial would hide the stick on level 0
    startLevel({{.target = 1, .terrorists = 1}});
  }
  InputControl& bridge() { return *engine.world().findComponent<InputControl>(); }
  FakeKit& kit() { return *engine.world().findComponent<FakeKit>(); }
};

TEST_F(InputBridgeTest, TheDeadZoneRescalesTheStickToFullLength) {
  struct Case {
    glm::vec2 stick;
    float length;
    bool sprint;
  } cases[] = {{{0.25f, 0}, 0, false}, {{0, 0.2f}, 0, false}, {{0, 1}, 1, true},
               {{0.6f, 0.8f}, 1, true}, {{0, -0.625f}, 0.5f, false}, {{0, -0.8f}, 0.7333f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
    at("/Controls/Joystick")->getComponent<Joystick>()->setExternal(c.stick);
    // Called directly, so the result can be read without running a whole engine frame.
    bridge().onFrame();
    EXPECT_NEAR(glm::length(glm::vec2(bridge().moveX, bridge().moveY)), c.length, 1e-3);
    EXPECT_EQ(bridge().sprintHold, c.sprint);
  }
}

TEST_F(InputBridgeTest, ButtonHandlersReachTheRecordAndZoomToggles) {
  bridge().Fire_UI(true);
  bridge().Crouch_UI(true);
  bridge().PickWeapon(true);
  frames(1);
  EXPECT_TRUE(bridge().fireHold);
  EXPECT_TRUE(bridge().crouchHold);
  EXPECT_TRUE(bridge().usePress && bridge().useHold);
  // Zoom flips on each press and does so at once: the same call with true switches it on and then
  // off, with no frame between.
  bridge().Zoom_UI(true);
  EXPECT_TRUE(bridge().zoomHold);
  bridge().Zoom_UI(true);
  EXPECT_FALSE(bridge().zoomHold);
  // While the kit player restarts, fire and crouch are released every frame and nothing else moves.
  kit().isRestarting = true;
  bridge().Jump_UI(true);
  frames(1);
  EXPECT_FALSE(bridge().fireHold);
  EXPECT_FALSE(bridge().crouchHold);
  EXPECT_FALSE(bridge().jumpPress);
}

// Removing the kit player first shows that the end of slow motion does not depend on it. The kill
// meets the target of 1, and after 3.1 seconds of real time the press is released and the complete
// panel is up.
TEST_F(InputBridgeTest, SlowMotionEndsAndChecksTheStatusEvenWithoutAKitPlayer) {
  engine.world().destroy(&kit());
  frames(1);
  kill("/Levels/Level0/T0");
  EXPECT_TRUE(bridge().bulletTimePress);
  advanceReal(3.1);
  EXPECT_FALSE(bridge().bulletTimePress);
  EXPECT_TRUE(active("/Panels/Complete"));
}

TEST_F(InputBridgeTest, SniperLevelsSwitchTheJoystickOffAndEquipTheRifle) {
  extraObjects.push_back({{"name", "Weapons"}, {"components", {{{"type", "FakeEquipper"}}}}});
  // Level 1 is the sniper level and level 0 the plain one. Running the plain one second also shows
  // that the stick comes back on.
  for (auto [level, sniper] : {std::pair{1, true}, {0, false}}) {
    startLevel({{}, {.sniper = true}}, level);
    auto* stick = at("/Controls/Joystick")->getComponent<Joystick>();
    EXPECT_EQ(stick->enabled(), !sniper);
    EXPECT_EQ(stick->activated, !sniper);
    EXPECT_EQ(equipped, (sniper ? std::vector<int>{7, 5} : std::vector<int>{}));
    // Emptied so that the plain level is checked against no loadout and not against the last one.
    equipped.clear();
  }
}

TEST_F(InputBridgeTest, TheLookPadTurnsTheViewAndReportsSwipesUntilTheTutorialHasOne) {
  auto* pad = at("/Controls/LookPad")->getComponent<TouchPad>();
  auto* relay = at("/Controls/LookPad")->getComponent<DragHandeler>();
  pad->addExternal({4, -2});
  relay->onFrame();
  EXPECT_TRUE(kit().aiming);
  EXPECT_EQ(kit().pointer, glm::vec2(4, -2));
  EXPECT_TRUE(GameplayController::touchPressed);
  // Lowered by hand, so the check after the next swipe shows whether the relay raises it again
  // while noAcess is set.
  GameplayController::touchPressed = false;
  GameplayController::noAcess = true;
  pad->addExternal({1, 1});
  relay->onFrame();
  EXPECT_FALSE(GameplayController::touchPressed);
  // With no new swipe, aiming and pointer must fall back to rest within two frames.
  frames(2);
  EXPECT_FALSE(kit().aiming);
  EXPECT_EQ(kit().pointer, glm::vec2(0, 0));
}

TEST_F(InputBridgeTest, ThePickUpPromptShowsTheItemName) {
  bridge().ShowPickUpControls(true, "AK-47");
  EXPECT_TRUE(active("/HUD/PickUp"));
  EXPECT_EQ(text("/HUD/PickUp/Info"), "AK-47");
  bridge().ShowPickUpControls(false, "");
  EXPECT_FALSE(active("/HUD/PickUp"));
}

}  // namespace
}  // namespace pd::test
