#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A mine with a trigger volume: the player or a character stepping in sets it off, and every collider
/// within one and a half times its radius takes its fixed damage.
class Mine : public Component {
  PD_COMPONENT(Mine)
 public:
  float radius = 3;
  float damage = 120;         ///< the same at any distance
  float armDelay = 0.2f;      ///< seconds from the step to the blast
  std::string explosionSound = "explosion";
  Ref<SceneObject> explosionEffect;

  /// Goes off now.
  void Detonate();
  void onTriggerEnter(Ref<Object> otherCollider) override;

 private:
  bool armed_ = false;
  bool done_ = false;
};

}  // namespace pd
