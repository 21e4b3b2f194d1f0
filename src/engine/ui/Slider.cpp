/*
 * Keeps a value within a range and shows it by moving the anchors of a fill bar and a handle. A
 * finger position becomes a fraction of the slider's rectangle, then a value, and goes through
 * setValue like a change made from code. The event fires last, so its listeners find the value and
 * the visuals already updated.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Registry.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(Slider) {
  r.PD_FIELD(Slider, minValue)
      .PD_FIELD(Slider, maxValue)
      .PD_FIELD(Slider, value)
      .PD_FIELD(Slider, wholeNumbers)
      .PD_FIELD(Slider, interactable)
      .PD_FIELD(Slider, direction)
      .PD_FIELD(Slider, onValueChanged)
      .PD_FIELD(Slider, fillRect)
      .PD_FIELD(Slider, handleRect)
      .op("setValue", &Slider::setValue);
}

float Slider::constrain(float v) const {
  // std::clamp would let NaN through, so it is replaced first.
  if (std::isnan(v)) v = minValue;
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Rounding can leave the range: with 0 to 2.5, the value 2.5 rounds to 3 and is brought back to
  // 2.5.
  return std::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
  const float next = constrain(v);
  // Compared after constraining, so dragging on past the end of the range fires nothing more.
  if (next == value) return;
  value = next;
  updateVisuals();
  onValueChanged.invoke(Arg{value});
}

void Slider::setValueWithoutNotify(float v) {
  value = constrain(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Also works for a range that runs backwards: from 10 to 0, the value 7.5 gives -2.5 / -10 =
  // 0.25.
  return std::clamp((constrain(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::onStart() { setValueWithoutNotify(value); }

void Slider::pointerDown(const PointerEvent& e) { fromPointer(e); }
void Slider::pointerDrag(const PointerEvent& e) { fromPointer(e); }

void Slider::fromPointer(const PointerEvent& e) {
  const Rect2D& r = e.rect;
  float t = 0.0f;
  switch (direction) {
    case SliderDirection::LeftToRight: t = r.w > 0 ? (e.position.x - r.x) / r.w : 0.0f; break;
    case SliderDirection::RightToLeft: t = r.w > 0 ? 1.0f - (e.position.x - r.x) / r.w : 0.0f; break;
    case SliderDirection::BottomToTop: t = r.h > 0 ? 1.0f - (e.position.y - r.y) / r.h : 0.0f; break;
    case SliderDirection::TopToBottom: t = r.h > 0 ? (e.position.y - r.y) / r.h : 0.0f; break;
  }
  setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  // Canvas y grows downwards, so a bottom-to-top slider fills from anchor 1 upwards.
  const float at = reversed ? 1.0f - t : t;
  const int axis = horizontal ? 0 : 1;
  if (UiRect* fill = fillRect.get()) {
    // At a fraction of 0.25 a reversed slider has its fill between anchors 0.75 and 1, a normal
    // one between 0 and 0.25. The other axis is left alone.
    fill->anchorMin[axis] = reversed ? at : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : at;
  }
  if (UiRect* handle = handleRect.get()) {
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

}  // namespace pd
