/*
 * Fills the inherited input record each frame from button flags and the joystick. The handlers for
 * fire, jump, crouch and reload only store a flag, which onFrame copies into the record; zoom,
 * grenade, weapon switch and pick-up write their record fields directly. Slow motion runs beside
 * this against a real-time deadline, and its end triggers the game status check.
 */
#include "game/combat/InputControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/mission/GameManager.h"
#include "kits/controls/Joystick.h"

namespace pd {

PD_REGISTER(InputControl) {
  r.PD_FIELD(InputControl, moveX)
      .PD_FIELD(InputControl, moveY)
      .PD_FIELD(InputControl, sprintHold)
      .PD_FIELD(InputControl, fireHold)
      .PD_FIELD(InputControl, jumpPress)
      .PD_FIELD(InputControl, crouchHold)
      .PD_FIELD(InputControl, reloadPress)
      .PD_FIELD(InputControl, zoomHold)
      .PD_FIELD(InputControl, grenadeHold)
      .PD_FIELD(InputControl, selectNextPress)
      .PD_FIELD(InputControl, useHold)
      .PD_FIELD(InputControl, usePress)
      .PD_FIELD(InputControl, bulletTimePress)
      .PD_FIELD(InputControl, FPSPlayerComponent)
      .PD_FIELD(InputControl, Joystick)
      .PD_FIELD(InputControl, deadzone)
      .PD_FIELD(InputControl, moveInput)
      .PD_FIELD(InputControl, leftHold)
      .PD_FIELD(InputControl, rightHold)
      .PD_FIELD(InputControl, forwardHold)
      .PD_FIELD(InputControl, backHold)
      .PD_FIELD(InputControl, moveXButton)
      .PD_FIELD(InputControl, moveYButton)
      .PD_FIELD(InputControl, canFire)
      .PD_FIELD(InputControl, canJump)
      .PD_FIELD(InputControl, canCrouch)
      .PD_FIELD(InputControl, canReload)
      .PD_FIELD(InputControl, canZoom)
      .PD_FIELD(InputControl, canSlowMotion)
      .PD_FIELD(InputControl, slowMotionTime)
      .PD_FIELD(InputControl, ItemPickUpObj)
      .PD_FIELD(InputControl, ItemInfoTxt)
      .op("Fire_UI", &InputControl::Fire_UI)
      .op("Jump_UI", &InputControl::Jump_UI)
      .op("Crouch_UI", &InputControl::Crouch_UI)
      .op("Reload_UI", &InputControl::Reload_UI)
      .op("Zoom_UI", &InputControl::Zoom_UI)
      .op("ThrowGrenades", &InputControl::ThrowGrenades)
      .op("SwitchWeapon", &InputControl::SwitchWeapon)
      .op("PickWeapon", &InputControl::PickWeapon)
      .op("enableJoystick", &InputControl::enableJoystick);
}

// The first component that is a KitPlayer wins; if there is none, the reference keeps the value it
// already had.
void InputControl::onStart() {
  for (auto& c : object().components())
    if (dynamic_cast<KitPlayer*>(c.get())) {
      FPSPlayerComponent = Ref<Object>(c.get());
      break;
    }
}

KitPlayer* InputControl::player() const {
  Object* o = FPSPlayerComponent.get();
  return o ? dynamic_cast<KitPlayer*>(o) : nullptr;
}

// A disabled stick fails the isActiveAndEnabled test in onFrame, so it then adds nothing to the
// movement.
void InputControl::enableJoystick(bool enable) {
  if (auto* j = Joystick.get()) {
    j->activated = enable;
    j->setEnabled(enable);
  }
}

void InputControl::allowSlomoEffetct(bool allow, float forTime) {
  canSlowMotion = allow;
  bulletTimePress = true;
  // The deadline is in real time, so slowed game time does not stretch it: started at 100 s for 3
  // s, it ends after 103 s.
  slowMotionTime = Time::realtimeSinceStartup() + forTime;
}

void InputControl::ShowPickUpControls(bool canShow, const std::string& itemInfo) {
  if (auto* t = ItemInfoTxt.get()) t->setText(itemInfo);
  if (auto* o = ItemPickUpObj.get()) o->setActive(canShow);
}

void InputControl::updateSlowMotion() {
  if (!canSlowMotion || Time::realtimeSinceStartup() <= slowMotionTime) return;
  bulletTimePress = false;
  // Cleared before the status check, so the check runs once per period and a slow motion started
  // from inside it would not be wiped out.
  canSlowMotion = false;
  if (auto* gm = GameManager::instance()) gm->CheckGameStatus();
}

void InputControl::onFrame() {
  KitPlayer* kit = player();
  // Fire and crouch are released here, while the other record fields keep their last values.
  // During a restart the slow motion waits too, and an expired one ends on the first normal frame.
  if (!kit || kit->restarting()) {
    crouchHold = false;
    fireHold = false;
    // Without a kit player the final slow motion must still end, or the won level would never complete.
    if (!kit) updateSlowMotion();
    return;
  }
  updateSlowMotion();

  // Opposite directions held together cancel to 0.
  moveXButton = (leftHold && !rightHold) ? -1.0f : (rightHold && !leftHold) ? 1.0f : 0.0f;
  moveYButton = (forwardHold && !backHold) ? 1.0f : (backHold && !forwardHold) ? -1.0f : 0.0f;

  glm::vec2 raw{0};
  if (auto* j = Joystick.get(); j && j->isActiveAndEnabled()) raw = {j->Horizontal(), j->Vertical()};
  float len = glm::length(raw);
  // Rescaling past the dead zone lets movement grow from 0 instead of jumping. With a deadzone of
  // 0.25, a push of 0.25 gives 0, 0.625 gives 0.5 and 1 gives 1, with the direction kept.
  moveInput = len < deadzone ? glm::vec2(0) : raw / len * ((len - deadzone) / (1.0f - deadzone));

  // Sprint reads the raw stick, before the dead zone rescaling, so it starts at 0.75 of the
  // travel, backwards as well as forwards; the direction buttons alone do not trigger it.
  sprintHold = raw.y >= 0.75f || raw.y <= -0.75f;
  fireHold = canFire;
  jumpPress = canJump;
  crouchHold = canCrouch;
  reloadPress = canReload;
  // Buttons and stick add up: right held (1) with the stick at -0.4 gives 0.6.
  moveX = moveXButton + moveInput.x;
  moveY = moveYButton + moveInput.y;
}

}  // namespace pd
