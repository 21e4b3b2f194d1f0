#pragma once
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace pd {

/// An on-screen action button (fire, jump, zoom...): held while a finger, a mapped key or the driver holds
/// it; the press event gets true and the release event false. It lets go wherever the finger is lifted.
class ControlButton : public Component, public PointerHandler, public GraphicTint {
  PD_COMPONENT(ControlButton)
 public:
  /// Who holds the button; it stays pressed while any of them does.
  enum Source : uint8_t { kTouch = 1, kDesktop = 2, kDriver = 4 };

  /// Whether it can be pressed.
  bool interactable = true;
  /// Fired with true when first held and with false when nothing holds it any more.
  Event onPress;
  Event onRelease;
  /// Tints of its graphic at rest and held.
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};

  /// Whether anything holds it.
  bool isPressed() const { return sources_ != 0; }
  /// Holds the button for a source; the press event fires when it was not held.
  void press(uint8_t source);
  /// Lets go for a source; the release event fires when nothing holds it any more.
  void release(uint8_t source);
  /// As press and release for the driver and authored bindings.
  void Press() { press(kDriver); }
  void Release() { release(kDriver); }

  bool acceptsPointer() const override { return interactable; }
  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  glm::vec4 tint() const override { return isPressed() ? pressedColor : normalColor; }
  void onDisabled() override;

 private:
  uint8_t sources_ = 0;
};

}  // namespace pd
