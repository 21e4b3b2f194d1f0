#include "game/combat/DoorHinge.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(DoorHinge) { r.PD_FIELD(DoorHinge, direction); }

void DoorHinge::onStart() { closed_ = object().localRotation(); }

void DoorHinge::onLateFrame() {
  auto* animator = object().getComponent<Animator>();
  if (!animator || !animator->enabled()) return;
  const float angle = animator->GetCurve("angle", 0.0f) * direction;
  object().setLocalRotation(closed_ * glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)));
}

}  // namespace pd
