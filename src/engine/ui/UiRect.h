#pragma once
#include "engine/core/SceneObject.h"
#include "engine/render/Draw2D.h"

#include <glm/vec2.hpp>

namespace pd {

/// Where a widget sits inside its parent's rectangle, in canvas units with y downwards: anchors are fractions
/// of the parent (0,0 top-left, 1,1 bottom-right), the pivot a fraction of this rectangle, anchoredPosition
/// the pivot's offset from the anchor point, and size what is added to the anchors' span (the whole size when
/// both anchors are equal). Objects without one fill their parent.
class UiRect : public Component {
  PD_COMPONENT(UiRect)
 public:
  /// Top-left and bottom-right anchors as fractions of the parent.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle placed at the anchor point, as a fraction of its size.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point, in canvas units.
  glm::vec2 anchoredPosition{0.0f};
  /// Size added to the anchors' span, in canvas units.
  glm::vec2 size{100.0f, 100.0f};

  /// This rectangle in canvas units inside a parent rectangle (the object's scale stretches it about the pivot).
  Rect2D layoutIn(const Rect2D& parent) const;
  /// The rectangle on screen in pixels, as of the interface's last layout.
  const Rect2D& screenRect() const { return screenRect_; }

  /// Set by the layout pass.
  void setLaidOut(const Rect2D& screen) { screenRect_ = screen; }

 private:
  Rect2D screenRect_;
};

}  // namespace pd
