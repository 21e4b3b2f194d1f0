#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace pd {

class UiRect;

/// The on-screen movement stick: a finger dragging from its centre deflects it up to its radius; the two
/// axis values are in -1..1 (right and up positive). Off while not activated or not enabled, reading 0.
/// The desktop mapping feeds the same values from the keys or a gamepad stick.
class Joystick : public Component, public PointerHandler {
  PD_COMPONENT(Joystick)
 public:
  /// Largest knob travel in canvas units; 0 uses half the shorter side of its rectangle.
  float radius = 0.0f;
  /// Switch for taking input (the sniper levels turn it off together with the component).
  bool activated = true;
  /// The knob drawn at the deflection.
  Ref<UiRect> knob;
  /// Hide the stick's images while the component is switched off.
  bool hideWhenOff = true;

  /// Sideways deflection, -1 left to 1 right.
  float Horizontal() const { return axes().x; }
  /// Forward deflection, -1 back to 1 forward.
  float Vertical() const { return axes().y; }
  /// Both axis values, y up, length at most 1.
  glm::vec2 axes() const;
  /// Whether a finger holds the stick.
  bool isHeld() const { return held_; }
  /// A deflection from another device for this frame; a finger on the stick wins over it.
  void setExternal(glm::vec2 value);

  bool acceptsPointer() const override { return activated; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void onEnabled() override;
  void onDisabled() override;

 private:
  void follow(const PointerEvent& e);
  void placeKnob();
  void showGraphics(bool on);
  bool hidden_ = false;
  bool held_ = false;
  glm::vec2 touch_{0.0f};
  glm::vec2 external_{0.0f};
  uint64_t externalFrame_ = 0;
  bool hasExternal_ = false;
};

}  // namespace pd
