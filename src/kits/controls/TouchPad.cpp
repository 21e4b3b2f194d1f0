/*
 * Adds up look motion from drags and other devices in delta_, which counts only for the frame
 * stamped in deltaFrame_. Writers call refresh() first to drop an older frame's sum, while delta()
 * just compares the stamp, so a frame without motion reads zero with no per-frame update.
 */
#include "kits/controls/TouchPad.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

#include <cmath>

namespace pd {

PD_REGISTER(TouchPad) {
  r.PD_FIELD(TouchPad, sensitivity)
      .field("isDragging", &TouchPad::dragging);
}

namespace {
uint64_t frameNow() { return Engine::exists() ? Engine::current().clocks().frame : 0; }
}  // namespace

bool TouchPad::isDragging() const {
  if (!isActiveAndEnabled()) return false;
  return held_ || externalFrame_ == frameNow();
}

glm::vec2 TouchPad::delta() const {
  if (!isActiveAndEnabled() || deltaFrame_ != frameNow()) return {0.0f, 0.0f};
  return delta_ * sensitivity;
}

void TouchPad::refresh() {
  if (deltaFrame_ != frameNow()) {
    delta_ = {0.0f, 0.0f};
    deltaFrame_ = frameNow();
  }
}

void TouchPad::addExternal(glm::vec2 motion) {
  if (std::isnan(motion.x) || std::isnan(motion.y)) return;
  refresh();
  delta_ += motion;
  if (motion.x != 0.0f || motion.y != 0.0f) externalFrame_ = frameNow();
  dragging = isDragging();
}

void TouchPad::pointerDown(const PointerEvent&) {
  held_ = true;
  refresh();
  dragging = true;
}

void TouchPad::pointerDrag(const PointerEvent& e) {
  refresh();
  const float scale = e.scale > 0.0f ? e.scale : 1.0f;
  // Several drags in one frame add up. Pixels become canvas units and y flips: (10, -6) at scale 2
  // adds (5, 3).
  delta_ += glm::vec2{e.delta.x, -e.delta.y} / scale;
}

void TouchPad::pointerUp(const PointerEvent&, bool) {
  held_ = false;
  dragging = isDragging();
}

void TouchPad::onDisabled() {
  held_ = false;
  dragging = false;
  delta_ = {0.0f, 0.0f};
}

}  // namespace pd
