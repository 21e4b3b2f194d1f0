#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/InputRecord.h"
#include "engine/input/InputMapping.h"
#include "kits/character/KitSeams.h"

#include <memory>

namespace pd {

/// The kit's own input record source for scenes without the game's bridge (the shooting range): keyboard,
/// mouse and gamepad from the settings' desktop mapping, plus operations the driver or on-screen buttons
/// can call (each holds its value until called again). Also shows the pick-up prompt it is sent.
class DesktopControls : public Component, public InputRecord, public InputRecordSource, public PickupPromptReceiver {
  PD_COMPONENT(DesktopControls)
 public:
  bool readDevices = true;       ///< read keyboard, mouse and gamepad (off: only the operations drive it)
  bool lockCursor = true;        ///< lock the mouse for looking in a window
  bool promptShown = false;      ///< the pick-up prompt is up
  std::string promptText;        ///< the item it names

  const InputRecord& inputRecord() const override { return record_; }
  void ShowPickUpControls(bool canShow, const std::string& itemInfo) override;

  // Held values for the driver and buttons.
  void SetMoveX(float v) { held_.moveX = v; }
  void SetMoveY(float v) { held_.moveY = v; }
  void SetFire(bool v) { held_.fireHold = v; }
  void SetZoom(bool v) { held_.zoomHold = v; }
  void SetJump(bool v) { held_.jumpPress = v; }
  void SetCrouch(bool v) { held_.crouchHold = v; }
  void SetSprint(bool v) { held_.sprintHold = v; }
  void SetReload(bool v) { held_.reloadPress = v; }
  void SetGrenade(bool v) { held_.grenadeHold = v; }
  void SetNextWeapon(bool v) { held_.selectNextPress = v; }
  void SetUse(bool v) { held_.useHold = held_.usePress = v; }
  void SetBulletTime(bool v) { held_.bulletTimePress = v; }
  /// Turns the view by this pointer amount over the next frame (horizontal, vertical).
  void TurnX(float v) { turn_.x += v; }
  void TurnY(float v) { turn_.y += v; }

  DesktopControls();
  ~DesktopControls() override;
  void onStart() override;
  void onFrame() override;
  void onDisabled() override;

 private:
  InputRecord held_;
  InputRecord record_;
  glm::vec2 turn_{0};
  bool bulletToggle_ = false;
  std::unique_ptr<InputMapping> mapping_;
  // Desktop-only keys outside the rebindable mapping: sprint, the bullet-time toggle, freeing the mouse.
  InputBinding sprintKey_, bulletTimeKey_, freeCursorKey_;
};

}  // namespace pd
