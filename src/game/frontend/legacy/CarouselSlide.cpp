/*
 * Shifts a widget sideways from the position it had at start by the current value of an animator
 * curve.
 */
#include "game/frontend/legacy/CarouselSlide.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace pd {

PD_REGISTER(CarouselSlide) { r.PD_FIELD(CarouselSlide, curve); }

void CarouselSlide::onStart() {
  if (auto* rect = object().getComponent<UiRect>()) rest_ = rect->anchoredPosition;
}

void CarouselSlide::onLateFrame() {
  auto* rect = object().getComponent<UiRect>();
  auto* animator = object().getComponent<Animator>();
  // Adding to the stored rest position keeps offsets from piling up: rest 100 and curve 20 give
  // 120 every frame.
  if (rect && animator) rect->anchoredPosition.x = rest_.x + animator->GetCurve(curve, 0.0f);
}

}  // namespace pd
