#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pd {

class Rigidbody;

/// Sits on the intro's jumper: while the boost button is held he falls faster (physics drag 0.3 instead of
/// 1.0), and touching the ground tagged "Terrain" ends the intro: "Loading 1" loads, or on level 0 the
/// landing panel (child 4 of "Canvas") is shown, the boost button hidden and the canopy collapsed.
class RemoveableScript : public Component {
  PD_COMPONENT(RemoveableScript)
 public:
  Ref<SceneObject> parachute;  ///< authored with the rig
  bool boost = false;          ///< the boost button is held

  static constexpr float kDrag = 1.0f;
  static constexpr float kBoostDrag = 0.3f;

  void onFrame() override;
  void onCollisionEnter(const Collision& collision) override;
  /// The boost button's press and release.
  void OnPointerDown();
  void OnPointerUp();
  /// True once the jumper has touched the ground.
  bool landed() const { return landed_; }

 private:
  Rigidbody* body() const;
  /// Tips the parachute's "Canopy" over and flattens it, then hides it (the canopy camera stays).
  Routine collapseCanopy();
  void setDrag(float drag);
  bool landed_ = false;
};

}  // namespace pd
