#include "engine/ui/Button.h"

namespace pd {

PD_REGISTER(Button) {
  r.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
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
  pressed_ = false;
  Ref<Button> self(this);
  onRelease.invoke(Arg{false});
  // A release handler may have destroyed or disabled the button.
  if (click && self && interactable) onClick.invoke();
}

void Button::Click() {
  if (interactable) onClick.invoke();
}

void Button::setInteractable(bool on) {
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
