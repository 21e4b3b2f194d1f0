/*
 * Counts damage on a target, tips it over when its points run out and schedules its return.
 */
#include "kits/character/RangeTarget.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "kits/character/KitSound.h"

#include <cmath>

namespace pd {

PD_REGISTER(RangeTarget) {
  r.PD_FIELD(RangeTarget, hitPoints)
      .PD_FIELD(RangeTarget, resetTime)
      .PD_FIELD(RangeTarget, hits)
      .PD_FIELD(RangeTarget, damageTaken)
      .PD_FIELD(RangeTarget, down)
      .op("StandUp", &RangeTarget::StandUp);
}

void RangeTarget::onCreated() {
  // StandUp restores these, so the values at creation define a fresh target.
  full_ = hitPoints;
  upright_ = object().localRotation();
}

void RangeTarget::ApplyDamage(const KitHit& hit) {
  // Hits on a fallen target are not counted, and cannot schedule a second StandUp. From 60 points,
  // hits of 25 leave 35, 10 and then -15, which fells it.
  if (down || !std::isfinite(hit.damage) || hit.damage <= 0) return;
  ++hits;
  damageTaken += hit.damage;
  hitPoints -= hit.damage;
  KitSound::PlayAt("hit", hit.point);
  if (hitPoints > 0) return;
  down = true;
  // Falls backwards about its base.
  object().setLocalRotation(upright_ * glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0)));
  invoke("StandUp", resetTime);
}

void RangeTarget::StandUp() {
  down = false;
  hitPoints = full_;
  object().setLocalRotation(upright_);
}

}  // namespace pd
