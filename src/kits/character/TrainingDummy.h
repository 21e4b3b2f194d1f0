#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/KitSeams.h"

namespace pd {

/// A training dummy with hit zones on the character layer: the game-side receiver of the range, standing in
/// for an enemy. Counts hits and damage, turns toward alerts, drops at zero health and stands up again.
class TrainingDummy : public Component, public HitReceiver {
  PD_COMPONENT(TrainingDummy)
 public:
  float health = 100;
  float resetTime = 4;
  int hits = 0;
  float damageTaken = 0;
  float lastDamage = 0;
  bool alerted = false;
  int alerts = 0;          ///< alerts received
  bool down = false;

  void ApplyDamage(const KitHit& hit) override;
  void setAlerted() override;
  /// Back on its feet with full health, calm.
  void StandUp();
  void onCreated() override;

 private:
  float full_ = 100;
  glm::quat upright_{1, 0, 0, 0};
};

}  // namespace pd
