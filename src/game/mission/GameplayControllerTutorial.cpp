// The control tutorial of the first level: every control but the one being taught is hidden, a prompt
// points at it, and using it reveals the next one. Each step runs once per installation.
#include "engine/core/Engine.h"
#include "engine/core/Show.h"
#include "game/core/PrefKeys.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/WeaponEquipper.h"
#include "game/mission/GameplayController.h"

namespace pd {

// Runs on level 0 while the saved flag is still 0. The flag is stored before anything is taught,
// so a later call returns at the first check even if the player quit halfway.
void GameplayController::tutorialStart() {
  if (SelectedLevel != 0 || pref::TutorialStart.get() != 0) return;
  pref::TutorialStart.set(1);
  // WaitChangeWeaponButton clears this again once it has revealed the grenade button.
  grenadeHeld_ = true;
  show(SwipeTouch, true);
  for (auto* control : {&joyStick, &ZoomBtn, &fireBtn, &jumpBtn, &ChangeWeaponbtn}) show(*control, false);
  for (auto& control : untaughtControls) show(control, false);
  startRoutine(grenadeDisable());
}

// Hides the grenade button, which the list in tutorialStart leaves out. Taken in order, the four
// steps before its reveal wait 3 s each, so the reveal comes at 12 s or later and this hide cannot
// undo it.
Routine GameplayController::grenadeDisable() {
  co_await seconds(3);
  show(granadeBtn, false);
}

void GameplayController::tutorialStep(const char* key, Routine (GameplayController::*routine)()) {
  PrefsStore& p = PrefsStore::instance();
  if (SelectedLevel != 0 || p.GetInt(key) != 0) return;
  // Stored before the routine starts, so pressing the same control again during the waits does not
  // start the step twice.
  p.SetInt(key, 1);
  startRoutine((this->*routine)());
}

// The used prompt stays for 1.5 s, the screen is free of prompts for another 1.5 s, and the next
// prompt and its control appear together at 3 s. The refs are taken by value because the coroutine
// goes on after its caller has returned.
Routine GameplayController::stepRoutine(Ref<SceneObject> prompt, Ref<SceneObject> nextPrompt,
                                        Ref<SceneObject> nextControl) {
  co_await seconds(1.5);
  show(prompt, false);
  co_await seconds(1.5);
  show(nextPrompt, true);
  show(nextControl, true);
}

// The handlers form a chain: swipe, fire, zoom, change weapon, grenade, jump. Each string is the
// saved key that marks its step as done.
void GameplayController::SwipeTouchPress() { tutorialStep("SwipeTouch", &GameplayController::WaitSwipeTouchPress); }
void GameplayController::PressFireBtn() { tutorialStep("PressFire", &GameplayController::WaitPressFireBtn); }
void GameplayController::PressZoomBtn() { tutorialStep("PressZoom", &GameplayController::WaitPressZoomBtn); }
void GameplayController::ChangeWeaponButton() {
  tutorialStep("ChangeWeapon", &GameplayController::WaitChangeWeaponButton);
}
void GameplayController::PressGeranadeBtn() {
  tutorialStep("PressGrenade", &GameplayController::WaitPressGeranadeBtn);
}
void GameplayController::PressJumpBtn() { tutorialStep("PressJump", &GameplayController::WaitPressJumpBtn); }

Routine GameplayController::WaitSwipeTouchPress() { return stepRoutine(SwipeTouch, PressFire, fireBtn); }
Routine GameplayController::WaitPressFireBtn() { return stepRoutine(PressFire, PressZoom, ZoomBtn); }
Routine GameplayController::WaitPressZoomBtn() { return stepRoutine(PressZoom, ChangeWeapon, ChangeWeaponbtn); }
Routine GameplayController::WaitChangeWeaponButton() {
  // Awaited rather than returned, because the line below must run after the reveal.
  co_await stepRoutine(ChangeWeapon, PressGrenade, granadeBtn);
  grenadeHeld_ = false;
}
Routine GameplayController::WaitPressGeranadeBtn() {
  co_await stepRoutine(PressGrenade, PressJump, jumpBtn);
  // Taught: from now on owning grenades decides whether the button stays.
  if (auto* weapons = Engine::current().world().findComponent<WeaponEquipper>(true)) weapons->applyGrenadeOwnership();
}
// Last step: no prompt follows the joystick, and the controls that tutorialStart hid without
// teaching them come back.
Routine GameplayController::WaitPressJumpBtn() {
  co_await stepRoutine(PressJump, {}, joyStick);
  for (auto& control : untaughtControls) show(control, true);
}

}  // namespace pd
