#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/KitSeams.h"

namespace pd {

/// A pop-up target of the shooting range: shots and blasts knock it flat when its hit points run out, and
/// it stands up again a few seconds later.
class RangeTarget : public Component, public HitReceiver {
  PD_COMPONENT(RangeTarget)
 public:
  float hitPoints = 60;
  float resetTime = 3;     ///< seconds it stays down
  int hits = 0;            ///< hits taken since the scene started
  float damageTaken = 0;   ///< total damage since the scene started
  bool down = false;

  void ApplyDamage(const KitHit& hit) override;
  /// Stands the target up again with full hit points.
  void StandUp();
  void onCreated() override;

 private:
  float full_ = 60;
  glm::quat upright_{1, 0, 0, 0};
};

}  // namespace pd
