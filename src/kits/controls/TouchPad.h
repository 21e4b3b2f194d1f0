#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace pd {

/// The on-screen look pad: while a finger drags over it, its two axis values are that frame's drag in canvas
/// units times the sensitivity (right and up positive); they read 0 on frames the finger rests.
/// The locked mouse and the right gamepad stick feed the same values on the desktop.
class TouchPad : public Component, public PointerHandler {
  PD_COMPONENT(TouchPad)
 public:
  /// Axis units per canvas unit dragged.
  float sensitivity = 1.0f;
  /// Mirrors isDragging() for the driver.
  bool dragging = false;

  /// Whether the pad is being dragged this frame.
  bool isDragging() const;
  /// This frame's drag to the right.
  float Horizontal() const { return delta().x; }
  /// This frame's drag upwards.
  float Vertical() const { return delta().y; }
  /// This frame's drag, y up.
  glm::vec2 delta() const;
  /// Look motion from another device this frame (y up, in pad units); it counts as dragging when non-zero.
  void addExternal(glm::vec2 motion);

  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void onDisabled() override;

 private:
  void refresh();
  bool held_ = false;
  glm::vec2 delta_{0.0f};
  uint64_t deltaFrame_ = ~uint64_t(0);
  uint64_t externalFrame_ = ~uint64_t(0);
};

}  // namespace pd
