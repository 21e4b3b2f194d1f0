#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A pooled effect (spark, bullet mark): shows for a while, shrinking at the end, then goes back to the pool.
class PooledEffect : public Component {
  PD_COMPONENT(PooledEffect)
 public:
  float lifetime = 0.25f;  ///< seconds of game time it shows
  float fadeTime = 0.2f;   ///< last seconds over which it shrinks away
  bool decal = false;      ///< a bullet mark stuck to what it struck (pickups hand these back when removed)

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;

 private:
  float age_ = 0;
  bool fresh_ = true;        // first frame since shown: the pose it was placed with is now final
  glm::vec3 authored_{1};    // local scale under the pool's root
  glm::vec3 shown_{1};       // local scale where it was placed

};

}  // namespace pd
