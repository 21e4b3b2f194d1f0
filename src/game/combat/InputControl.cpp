#include "game/combat/InputControl.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/mission/GameManager.h"
#include "kits/controls/Joystick.h"

namespace pd {

PD_REGISTER(InputControl) {
  r.field("moveX", &InputControl::moveX)
      .field("moveY", &InputControl::moveY)
      .field("sprintHold", &InputControl::sprintHold)
      .field("fireHold", &InputControl::fireHold)
      .field("jumpPress", &InputControl::jumpPress)
      .field("crouchHold", &InputControl::crouchHold)
      .field("reloadPress", &InputControl::reloadPress)
      .field("zoomHold", &InputControl::zoomHold)
      .field("grenadeHold", &InputControl::grenadeHold)
      .field("selectNextPress", &InputControl::selectNextPress)
      .field("useHold", &InputControl::useHold)
      .field("usePress", &InputControl::usePress)
      .field("bulletTimePress", &InputControl::bulletTimePress)
      .field("FPSPlayerComponent", &InputControl::FPSPlayerComponent)
      .field("Joystick", &InputControl::Joystick)
      .field("deadzone", &InputControl::deadzone)
      .field("moveInput", &InputControl::moveInput)
      .field("leftHold", &InputControl::leftHold)
      .field("rightHold", &InputControl::rightHold)
      .field("forwardHold", &InputControl::forwardHold)
      .field("backHold", &InputControl::backHold)
      .field("moveXButton", &InputControl::moveXButton)
      .field("moveYButton", &InputControl::moveYButton)
      .field("canFire", &InputControl::canFire)
      .field("canJump", &InputControl::canJump)
      .field("canCrouch", &InputControl::canCrouch)
      .field("canReload", &InputControl::canReload)
      .field("canZoom", &InputControl::canZoom)
      .field("canSlowMotion", &InputControl::canSlowMotion)
      .field("slowMotionTime", &InputControl::slowMotionTime)
      .field("ItemPickUpObj", &InputControl::ItemPickUpObj)
      .field("ItemInfoTxt", &InputControl::ItemInfoTxt)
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

void InputControl::enableJoystick(bool enable) {
  if (auto* j = Joystick.get()) {
    j->activated = enable;
    j->setEnabled(enable);
  }
}

void InputControl::allowSlomoEffetct(bool allow, float forTime) {
  canSlowMotion = allow;
  bulletTimePress = true;
  slowMotionTime = Time::realtimeSinceStartup() + forTime;
}

void InputControl::ShowPickUpControls(bool canShow, const std::string& itemInfo) {
  if (auto* t = ItemInfoTxt.get()) t->setText(itemInfo);
  if (auto* o = ItemPickUpObj.get()) o->setActive(canShow);
}

void InputControl::updateSlowMotion() {
  if (!canSlowMotion || Time::realtimeSinceStartup() <= slowMotionTime) return;
  bulletTimePress = false;
  canSlowMotion = false;
  if (auto* gm = GameManager::instance()) gm->CheckGameStatus();
}

void InputControl::onFrame() {
  KitPlayer* kit = player();
  if (!kit || kit->restarting()) {
    crouchHold = false;
    fireHold = false;
    // Without a kit player the final slow motion must still end, or the won level would never complete.
    if (!kit) updateSlowMotion();
    return;
  }
  updateSlowMotion();

  moveXButton = (leftHold && !rightHold) ? -1.0f : (rightHold && !leftHold) ? 1.0f : 0.0f;
  moveYButton = (forwardHold && !backHold) ? 1.0f : (backHold && !forwardHold) ? -1.0f : 0.0f;

  glm::vec2 raw{0};
  if (auto* j = Joystick.get(); j && j->isActiveAndEnabled()) raw = {j->Horizontal(), j->Vertical()};
  float len = glm::length(raw);
  moveInput = len < deadzone ? glm::vec2(0) : raw / len * ((len - deadzone) / (1.0f - deadzone));

  sprintHold = raw.y >= 0.75f || raw.y <= -0.75f;
  fireHold = canFire;
  jumpPress = canJump;
  crouchHold = canCrouch;
  reloadPress = canReload;
  moveX = moveXButton + moveInput.x;
  moveY = moveYButton + moveInput.y;
}

}  // namespace pd
