#pragma once
#include "engine/core/SceneObject.h"
#include "engine/input/InputMapping.h"

#include <array>
#include <vector>

namespace pd {

class Joystick;
class TouchPad;

/// Plays the on-screen controls from the keyboard, mouse and gamepad, so the game reads one set of values:
/// the movement keys or left stick deflect the joystick, the locked mouse or right stick drag the look pad, and
/// the mapped keys and buttons hold the action buttons (a ControlButton, or any widget with Press and Release).
/// The cursor is locked for looking while the look pad is what lies under the screen's centre; a panel over it
/// (pause, results) frees the cursor for clicking.
class DesktopMapper : public Component {
  PD_COMPONENT(DesktopMapper)
 public:
  /// The controls it plays.
  Ref<Joystick> joystick;
  Ref<TouchPad> touchPad;
  /// The action buttons; the pause key asks the game to pause when `pause` is unset.
  Ref<SceneObject> fire, zoom, jump, crouch, reload, grenade, weapon, use, pause;
  /// Lock the cursor for mouse look during play.
  bool lockCursor = true;

  /// The mapping in use (read from the settings when the component starts).
  const InputMapping& mapping() const { return mapping_; }
  /// Feeds one frame of desktop input into the controls.
  void feed();

  void onStart() override;
  void onFrame() override;
  void onDisabled() override;

  /// Every live instance (the controls system feeds them before the game's frame).
  static const std::vector<DesktopMapper*>& live();
  void onEnabled() override;

 private:
  Ref<SceneObject>* target(InputAction a);
  void updateCursorLock();
  InputMapping mapping_ = InputMapping::defaults();
  std::array<bool, size_t(InputAction::Count)> held_{};
  uint64_t fedFrame_ = ~uint64_t(0);
  bool lockedByUs_ = false;
};

}  // namespace pd
