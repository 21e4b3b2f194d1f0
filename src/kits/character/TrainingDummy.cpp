/*
 * Records the damage and alerts a dummy receives, and topples it until a timed StandUp restores
 * its health and starting pose.
 */
#include "kits/character/TrainingDummy.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace pd {

PD_REGISTER(TrainingDummy) {
  r.PD_FIELD(TrainingDummy, health)
      .PD_FIELD(TrainingDummy, resetTime)
      .PD_FIELD(TrainingDummy, hits)
      .PD_FIELD(TrainingDummy, damageTaken)
      .PD_FIELD(TrainingDummy, lastDamage)
      .PD_FIELD(TrainingDummy, alerted)
      .PD_FIELD(TrainingDummy, alerts)
      .PD_FIELD(TrainingDummy, down)
      .op("StandUp", &TrainingDummy::StandUp)
      .op("setAlerted", &TrainingDummy::setAlerted);
}

void TrainingDummy::onCreated() {
  full_ = health;
  upright_ = object().localRotation();
}

void TrainingDummy::ApplyDamage(const KitHit& hit) {
  const float damage = hit.damage;
  if (!std::isfinite(damage) || damage <= 0) return;
  ++hits;
  lastDamage = damage;
  damageTaken += damage;
  alerted = true;
  // Hits on a fallen dummy still count and alert it, but take no health and cannot schedule
  // another StandUp.
  if (down) return;
  health -= damage;
  if (health > 0) return;
  down = true;
  // Knocked over the way the hit travelled.
  const glm::vec3 flat(hit.direction.x, 0, hit.direction.z);
  // A hit travelling along +z gives the +x axis, and turning about that tips the top toward +z. A
  // nearly vertical hit has no usable heading, so x is used.
  const glm::vec3 axis = glm::length(flat) > 1e-4f ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), flat)) : glm::vec3(1, 0, 0);
  object().setRotation(glm::angleAxis(glm::radians(85.0f), axis) * object().rotation());
  invoke("StandUp", resetTime);
}

void TrainingDummy::setAlerted() {
  // Counts calls to this method; damage sets the flag without adding here.
  ++alerts;
  alerted = true;
}

void TrainingDummy::StandUp() {
  down = false;
  alerted = false;
  health = full_;
  object().setLocalRotation(upright_);
}

}  // namespace pd
