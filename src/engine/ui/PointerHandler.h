#pragma once
#include "engine/render/Draw2D.h"

#include <glm/vec2.hpp>

namespace pd {

/// One finger's contact with a widget, in screen pixels (y downwards).
struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0.0f};       ///< where the finger is now
  glm::vec2 pressPosition{0.0f};  ///< where it went down
  glm::vec2 delta{0.0f};          ///< motion since the last event of this finger
  Rect2D rect;                    ///< the handler's rectangle on screen
  float scale = 1.0f;             ///< screen pixels per canvas unit
};

/// A widget that reacts to fingers (buttons, sliders, the joystick, the look pad). A finger that goes down on
/// it stays with it until lifted, even when it slides off.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Whether the widget itself takes input now (its own interactable switch).
  virtual bool acceptsPointer() const { return true; }
  virtual void pointerDown(const PointerEvent& e) { (void)e; }
  virtual void pointerDrag(const PointerEvent& e) { (void)e; }
  /// The finger was lifted; `inside` tells whether over the widget's rectangle.
  virtual void pointerUp(const PointerEvent& e, bool inside) {
    (void)e;
    (void)inside;
  }
};

}  // namespace pd
