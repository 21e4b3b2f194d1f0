/*
 * Keeps one bit for each source holding a button, so a finger and a key can overlap: the press
 * event fires when the first bit is set, the release event when the last is cleared.
 */
#include "kits/controls/ControlButton.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(ControlButton) {
  r.PD_FIELD(ControlButton, interactable)
      .PD_FIELD(ControlButton, onPress)
      .PD_FIELD(ControlButton, onRelease)
      .PD_FIELD(ControlButton, normalColor)
      .PD_FIELD(ControlButton, pressedColor)
      .op("Press", &ControlButton::Press)
      .op("Release", &ControlButton::Release);
}

void ControlButton::press(uint8_t source) {
  if (!interactable || !isActiveAndEnabled()) return;
  const bool was = isPressed();
  sources_ |= source;
  if (!was) onPress.invoke(Arg{true});
}

void ControlButton::release(uint8_t source) {
  if (!(sources_ & source)) return;
  sources_ &= uint8_t(~source);
  if (!isPressed()) onRelease.invoke(Arg{false});
}

void ControlButton::pointerDown(const PointerEvent&) { press(kTouch); }
void ControlButton::pointerUp(const PointerEvent&, bool) { release(kTouch); }

// Hidden while held (the tutorial hides controls): let go, so the action does not stay on.
void ControlButton::onDisabled() {
  if (!isPressed()) return;
  // Cleared before the event, so handlers already see isPressed() false; a later pointerUp finds
  // no bit and fires nothing.
  sources_ = 0;
  onRelease.invoke(Arg{false});
}

}  // namespace pd
