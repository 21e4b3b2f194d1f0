#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A thrown grenade: flies on its rigid body in an arc, bounces, and goes off when its fuse runs out.
class Grenade : public Component {
  PD_COMPONENT(Grenade)
 public:
  float fuse = 2.5f;           ///< seconds from the throw to the blast
  float radius = 8;            ///< blast radius
  float damage = 160;          ///< at the centre, falling off with distance
  float bounce = 0.45f;        ///< share of its speed kept at each bounce
  float rollingDrag = 2.5f;    ///< drag once it has touched down, so it rolls to a stop
  std::string explosionSound = "explosion";
  Ref<SceneObject> explosionEffect;  ///< pooled flash shown at the blast
  Ref<SceneObject> thrower;          ///< who threw it

  /// Goes off now.
  void Detonate();
  void onEnabled() override;
  void onFrame() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  float age_ = 0;
  bool done_ = false;
};

}  // namespace pd
