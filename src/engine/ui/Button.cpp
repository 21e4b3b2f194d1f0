/*
 * Pointer input and the registered operations meet here in one held state, pressed_, which pairs
 * every onPress with a single onRelease. Press sets it, and each way of letting go runs through
 * release, which decides whether a click follows.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(Button) {
  r.PD_FIELD(Button, interactable)
      .PD_FIELD(Button, onClick)
      .PD_FIELD(Button, onPress)
      .PD_FIELD(Button, onRelease)
      .PD_FIELD(Button, normalColor)
      .PD_FIELD(Button, pressedColor)
      .PD_FIELD(Button, disabledColor)
      .op("Press", &Button::Press)
      .op("Release", &Button::Release)
      .op("Click", &Button::Click)
      .op("setInteractable", &Button::setInteractable);
}

void Button::Press() {
  if (pressed_ || !interactable) return;
  pressed_ = true;
  onPress.invoke(Arg{true});
}

void Button::Release() { release(true); }

void Button::release(bool click) {
  if (!pressed_) return;
  // Cleared before the event, so a handler that disables the button cannot fire onRelease twice.
  pressed_ = false;
  // Tested before interactable is read, since a destroyed button's members are gone.
  Ref<Button> self(this);
  onRelease.invoke(Arg{false});
  // A release handler may have destroyed or disabled the button.
  if (click && self && interactable) onClick.invoke();
}

void Button::Click() {
  if (interactable) onClick.invoke();
}

void Button::setInteractable(bool on) {
  // Set first, so onRelease handlers already see the new state.
  interactable = on;
  if (!on) release(false);
}

void Button::pointerDown(const PointerEvent&) { Press(); }
void Button::pointerUp(const PointerEvent&, bool inside) { release(inside); }

glm::vec4 Button::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

// A button hidden under a finger lets go, so nothing stays held.
void Button::onDisabled() { release(false); }

}  // namespace pd
