#pragma once
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace pd {

class SceneObject;

/// One hit dealt by the kit's weapons or explosives.
struct KitHit {
  float damage = 0;
  glm::vec3 direction{0, 0, 1};   ///< the way the shot or blast travelled
  glm::vec3 point{0};             ///< where it struck
  Ref<SceneObject> attacker;      ///< who fired (empty for a stray blast)
  bool melee = false;
  bool explosion = false;
};

/// The kit's own character-damage side: something the kit's weapons hurt directly (the player, explosive
/// props, range targets). Served before any game hit receiver on the same object.
class KitDamageable {
 public:
  virtual ~KitDamageable() = default;
  /// Takes one hit.
  virtual void takeHit(const KitHit& hit) = 0;
};

}  // namespace pd
