/*
 * Turns anchors, pivot, offset and size into a rectangle within the parent's.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace pd {

PD_REGISTER(UiRect) {
  r.PD_FIELD(UiRect, anchorMin)
      .PD_FIELD(UiRect, anchorMax)
      .PD_FIELD(UiRect, pivot)
      .PD_FIELD(UiRect, anchoredPosition)
      .PD_FIELD(UiRect, size);
}

Rect2D UiRect::layoutIn(const Rect2D& p) const {
  const float x0 = p.x + p.w * anchorMin.x, x1 = p.x + p.w * anchorMax.x;
  const float y0 = p.y + p.h * anchorMin.y, y1 = p.y + p.h * anchorMax.y;
  const glm::vec3 scale = object().localScale();
  const float w = ((x1 - x0) + size.x) * scale.x, h = ((y1 - y0) + size.y) * scale.y;
  const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
  const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
  // In a parent 200 wide, with default anchors, pivot and size, the pivot lies at 100 and the left
  // edge at 50; a scale of 2 moves that edge to 0.
  return Rect2D{px - w * pivot.x, py - h * pivot.y, w, h};
}

}  // namespace pd
