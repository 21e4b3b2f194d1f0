#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/KitSeams.h"

namespace pd {

/// An explosive prop (a barrel): shots and blasts wear its hit points down, and at zero it goes off a
/// moment later, so barrels set one another off in a chain.
class ExplosiveObject : public Component, public HitReceiver {
  PD_COMPONENT(ExplosiveObject)
 public:
  float hitPoints = 40;
  float radius = 7;
  float damage = 200;
  float chainDelay = 0.15f;  ///< seconds between the killing hit and the blast
  std::string explosionSound = "explosion";
  Ref<SceneObject> explosionEffect;

  void ApplyDamage(const KitHit& hit) override;
  /// Goes off now.
  void Detonate();

 private:
  Ref<SceneObject> lastAttacker_;
  bool armed_ = false;
  bool done_ = false;
};

}  // namespace pd
