/*
 * Turns finger drags, or offsets passed to hold, into a clamped knob offset, and that offset into
 * two named axes and four animator bools. pointerDown must come first in a drag, as it records the
 * scale and resting centre that pointerDrag measures from. Drag, hold and release all end in
 * place, which moves the knob, and then UpdateVirtualAxes, which publishes the result.
 */
#include "game/combat/HorseJoystick.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/anim/Animator.h"
#include "engine/input/VirtualAxes.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(HorseJoystick) {
  r.PD_FIELD(HorseJoystick, MovementRange)
      .PD_FIELD(HorseJoystick, axesToUse)
      .PD_FIELD(HorseJoystick, horizontalAxisName)
      .PD_FIELD(HorseJoystick, verticalAxisName)
      .PD_FIELD(HorseJoystick, HorseRider);
}

void HorseJoystick::onCreated() {
  if (auto* rect = object().getComponent<UiRect>()) start_ = rect->anchoredPosition;
}

void HorseJoystick::onEnabled() {
  ownsX_ = useX() && VirtualAxes::add(horizontalAxisName);
  ownsY_ = useY() && VirtualAxes::add(verticalAxisName);
}

void HorseJoystick::onDisabled() {
  // Only an axis whose add returned true is removed, and clearing the flags keeps a second disable
  // from removing it again.
  if (ownsX_) VirtualAxes::remove(horizontalAxisName);
  if (ownsY_) VirtualAxes::remove(verticalAxisName);
  ownsX_ = ownsY_ = false;
}

void HorseJoystick::place(glm::vec2 offset) {
  offset_ = offset;
  // The interface lays out with y down; the stick's offsets are y up.
  if (auto* rect = object().getComponent<UiRect>())
    rect->anchoredPosition = start_ + glm::vec2(offset.x, -offset.y) / std::max(scale_, 1e-6f);
}

void HorseJoystick::pointerDown(const PointerEvent& e) {
  scale_ = e.scale > 0 ? e.scale : 1.0f;
  // Taking the current offset back off gives the resting centre even for a displaced knob: a rect
  // centred at x 340 with an offset of 40 gives 300.
  centre_ = glm::vec2(e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f) - glm::vec2(offset_.x, -offset_.y);
  pointerDrag(e);
}

void HorseJoystick::pointerDrag(const PointerEvent& e) {
  float range = float(std::max(MovementRange, 0));
  glm::vec2 d = e.position - centre_;
  glm::vec2 offset{0};
  // Whole pixels, then the limit: with a range of 100, a pull of 12.9 gives 12 and one of 130.7
  // gives 100.
  if (useX()) offset.x = std::clamp(std::trunc(d.x), -range, range);
  if (useY()) offset.y = std::clamp(std::trunc(-d.y), -range, range);
  place(offset);
  UpdateVirtualAxes(offset);
}

void HorseJoystick::hold(glm::vec2 offset) {
  const float range = float(std::max(MovementRange, 0));
  offset = glm::clamp(offset, glm::vec2(-range), glm::vec2(range));
  if (!useX()) offset.x = 0;
  if (!useY()) offset.y = 0;
  place(offset);
  UpdateVirtualAxes(offset);
}

void HorseJoystick::pointerUp(const PointerEvent&, bool) {
  place(glm::vec2(0));
  UpdateVirtualAxes(glm::vec2(0));
}

void HorseJoystick::UpdateVirtualAxes(glm::vec2 offset) {
  // A range of 0 would divide by zero; such a stick reads as centred.
  float range = float(MovementRange);
  float h = range > 0 ? offset.x / range : 0.0f;
  float v = range > 0 ? offset.y / range : 0.0f;
  if (useX()) VirtualAxes::set(horizontalAxisName, h);
  if (useY()) VirtualAxes::set(verticalAxisName, v);
  SceneObject* horse = HorseRider.get();
  Animator* animator = horse ? horse->getComponent<Animator>() : nullptr;
  if (!animator) return;
  // The bools latch: with v at 0 and a sideways push, Run and Back keep their last values. The
  // turn tests come afterwards, so v 0.5 with h -0.8 clears TurnRight here and then raises it
  // again.
  if (v > 0) {
    animator->SetBool("Run", true);
    animator->SetBool("Back", false);
    animator->SetBool("TurnRight", false);
  }
  if (v < 0) {
    animator->SetBool("Run", false);
    animator->SetBool("Back", true);
  }
  // A push to the left raises "TurnRight": the horse's controller turns each way on the parameter of the
  // opposite name.
  if (h < -0.5f) {
    animator->SetBool("TurnRight", true);
    animator->SetBool("TurnLeft", false);
  }
  if (h > 0.5f) {
    animator->SetBool("TurnRight", false);
    animator->SetBool("TurnLeft", true);
  }
  // A StopRide of 1 overrides the push applied just above and is used up here, so the next update
  // steers again.
  if ((h == 0 && v == 0) || pref::StopRide.get() == 1) {
    animator->SetBool("Run", false);
    animator->SetBool("Back", false);
    animator->SetBool("TurnRight", false);
    animator->SetBool("TurnLeft", false);
    pref::StopRide.set(0);
  }
}

}  // namespace pd
