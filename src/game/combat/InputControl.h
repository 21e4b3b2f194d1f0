#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/InputRecord.h"
#include "kits/character/KitSeams.h"

#include <glm/glm.hpp>

#include <string>

namespace pd {

class Joystick;
class Text;

/// The bridge from the on-screen controls to the character kit: fills the kit's input record every frame
/// from the joystick and the button handlers, runs the end-of-level slow motion on real time, and shows the
/// pick-up prompt when the kit asks for it.
class InputControl : public Component, public InputRecord, public InputRecordSource, public PickupPromptReceiver {
  PD_COMPONENT(InputControl)
 public:
  Ref<Object> FPSPlayerComponent;  ///< the kit player on this object, looked up at start
  Ref<::pd::Joystick> Joystick;
  float deadzone = 0.25f;
  glm::vec2 moveInput{0};
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  float moveXButton = 0;
  float moveYButton = 0;
  bool canFire = false;
  bool canJump = false;
  bool canCrouch = false;
  bool canReload = false;
  bool canZoom = false;
  bool canSlowMotion = false;
  float slowMotionTime = 0;  ///< real time at which the slow-motion period ends
  Ref<SceneObject> ItemPickUpObj;
  Ref<Text> ItemInfoTxt;

  void Fire_UI(bool fire) { canFire = fire; }
  void Jump_UI(bool jump) { canJump = jump; }
  void Crouch_UI(bool crouch) { canCrouch = crouch; }
  void Reload_UI(bool reload) { canReload = reload; }
  /// Every zoom-button event toggles aiming, whatever it passes.
  void Zoom_UI(bool zoom) {
    canZoom = zoom;
    zoomHold = !zoomHold;
  }
  void ThrowGrenades(bool value) { grenadeHold = value; }
  void SwitchWeapon(bool value) { selectNextPress = value; }
  void PickWeapon(bool value) { useHold = usePress = value; }

  /// Switches the movement joystick on or off (off on sniper levels).
  void enableJoystick(bool enable);
  /// Starts the kit's slowed time for `forTime` seconds of real time; the level status is checked at its end.
  void allowSlomoEffetct(bool allow, float forTime);
  void ShowPickUpControls(bool canShow, const std::string& itemInfo) override;

  const InputRecord& inputRecord() const override { return *this; }

  void onStart() override;
  void onFrame() override;

 private:
  KitPlayer* player() const;
  void updateSlowMotion();
};

}  // namespace pd
