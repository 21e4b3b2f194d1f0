/*
 * Builds one input record per frame from two sources: the values held by the Set operations, and
 * the keyboard, mouse and gamepad when readDevices is on. onStart() loads the mapping and the
 * fixed keys, and onFrame() merges both sources into record_, which inputRecord() hands out. View
 * turning isn't in the record; it goes straight to an FPSLook found at or below this object.
 */
#include "kits/character/DesktopControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/settings/Settings.h"
#include "kits/character/FPSLook.h"

namespace pd {

PD_REGISTER(DesktopControls) {
  r.PD_FIELD(DesktopControls, readDevices)
      .PD_FIELD(DesktopControls, lockCursor)
      .PD_FIELD(DesktopControls, promptShown)
      .PD_FIELD(DesktopControls, promptText)
      .op("SetMoveX", &DesktopControls::SetMoveX)
      .op("SetMoveY", &DesktopControls::SetMoveY)
      .op("SetFire", &DesktopControls::SetFire)
      .op("SetZoom", &DesktopControls::SetZoom)
      .op("SetJump", &DesktopControls::SetJump)
      .op("SetCrouch", &DesktopControls::SetCrouch)
      .op("SetSprint", &DesktopControls::SetSprint)
      .op("SetReload", &DesktopControls::SetReload)
      .op("SetGrenade", &DesktopControls::SetGrenade)
      .op("SetNextWeapon", &DesktopControls::SetNextWeapon)
      .op("SetUse", &DesktopControls::SetUse)
      .op("SetBulletTime", &DesktopControls::SetBulletTime)
      .op("TurnX", &DesktopControls::TurnX)
      .op("TurnY", &DesktopControls::TurnY);
}

DesktopControls::DesktopControls() = default;
DesktopControls::~DesktopControls() = default;

void DesktopControls::ShowPickUpControls(bool canShow, const std::string& itemInfo) {
  promptShown = canShow;
  promptText = itemInfo;
}

void DesktopControls::onStart() {
  mapping_ = std::make_unique<InputMapping>(InputMapping::fromSettings(Settings::instance()));
  sprintKey_ = InputBinding::key("Left Shift");
  bulletTimeKey_ = InputBinding::key("T");
  freeCursorKey_ = InputBinding::key("Escape");
  if (readDevices && lockCursor && !Engine::current().headless()) Input::setCursorLocked(true);
}

void DesktopControls::onDisabled() {
  // The engine may already be gone when this runs, so its existence is tested before current() is
  // used.
  if (readDevices && lockCursor && Engine::exists() && !Engine::current().headless()) Input::setCursorLocked(false);
}

void DesktopControls::onFrame() {
  // Starting again from the held values each frame lets a released key drop out, since the device
  // lines below only ever add to the flags.
  record_ = held_;
  glm::vec2 look = turn_;
  turn_ = {0, 0};
  if (readDevices && mapping_) {
    const InputMapping& m = *mapping_;
    const glm::vec2 move = m.move();
    // Device movement replaces the held movement instead of adding to it. With the devices at
    // rest, a value from SetMoveX or SetMoveY stays in force.
    if (move != glm::vec2(0)) {
      record_.moveX = move.x;
      record_.moveY = move.y;
    }
    record_.fireHold |= m.held(InputAction::Fire);
    record_.zoomHold |= m.held(InputAction::Zoom);
    record_.jumpPress |= m.held(InputAction::Jump);
    record_.crouchHold |= m.held(InputAction::Crouch);
    record_.reloadPress |= m.held(InputAction::Reload);
    record_.grenadeHold |= m.held(InputAction::Grenade);
    record_.selectNextPress |= m.held(InputAction::Weapon);
    const bool use = m.held(InputAction::Use);
    record_.useHold |= use;
    record_.usePress |= use;
    record_.sprintHold |= sprintKey_.held();
    // This needs the press, not the held state, or the toggle would flip on each frame the key is
    // down.
    if (bulletTimeKey_.pressed()) bulletToggle_ = !bulletToggle_;
    if (freeCursorKey_.pressed()) Input::setCursorLocked(false);
    // Clicking back into the window takes the mouse again after Escape freed it.
    if (Input::mouseButtonDown(Input::kMouseLeft) && lockCursor && !Engine::current().headless()) Input::setCursorLocked(true);
    look += m.look(Time::unscaledDeltaTime());
  }
  record_.bulletTimePress |= bulletToggle_;
  // The pointer is only sent when there is movement, so an idle frame also skips the component
  // search.
  if (look != glm::vec2(0))
    if (auto* l = object().getComponentInChildren<FPSLook>()) l->setPointer(look);
}

}  // namespace pd
