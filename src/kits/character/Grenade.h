#pragma once
#include "engine/core/Registry.h"

namespace pd {

/// A thrown grenade: flies on its rigid body in an arc, bounces, and goes off when its fuse runs out.
class Grenade : public Component {
  PD_COMPONENT(Grenade)
 public:
  float fuse = 2.5f;           ///< seconds from the throw to the blast
  float radius = 8;            ///< blast radius
  float damage = 160;          ///< at the centre, falling off with distance
  std::string explosionSound = "explosion";
  Ref<SceneObject> explosionEffect;  ///< pooled flash shown at the blast
  Ref<SceneObject> thrower;          ///< who threw it

  /// Goes off now.
  void Detonate();
  void onEnabled() override;
  void onFrame() override;

 private:
  float age_ = 0;
  bool done_ = false;
};

}  // namespace pd
