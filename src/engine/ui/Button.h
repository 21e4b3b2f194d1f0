#pragma once
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec4.hpp>

namespace pd {

/// A push button: press and release events carry the button state (true, then false); a click follows a
/// release over the button. Its graphic is tinted while pressed or when not interactable.
class Button : public Component, public PointerHandler, public GraphicTint {
  PD_COMPONENT(Button)
 public:
  /// Whether it can be operated.
  bool interactable = true;
  /// Fired by a press and release over the button.
  Event onClick;
  /// Fired with true when pressed and with false when let go.
  Event onPress;
  Event onRelease;
  /// Tints of its graphic: at rest, held, and when not interactable.
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Presses the button (as a finger going down on it).
  void Press();
  /// Lets it go over the button: the release event, then the click.
  void Release();
  /// The click event alone.
  void Click();
  /// Whether it is held down.
  bool isPressed() const { return pressed_; }
  /// Switches it on or off; switching off while held lets go without a click.
  void setInteractable(bool on);

  bool acceptsPointer() const override { return interactable; }
  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  glm::vec4 tint() const override;
  void onDisabled() override;

 private:
  void release(bool click);
  bool pressed_ = false;
};

}  // namespace pd
