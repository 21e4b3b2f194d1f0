#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// The flash at a gun's muzzle: shown by each shot for a few frames, turned a little every shot so a burst
/// flickers instead of standing still, then hidden again. Used by the player's weapons and the enemies'.
class MuzzleFlash : public Component {
  PD_COMPONENT(MuzzleFlash)
 public:
  float showFor = 0.06f;  ///< seconds of game time each shot shows it

  /// One shot: shows `flash` (giving it this component when it has none) from now for showFor.
  static void fire(SceneObject& flash);
  /// Whether a shot is showing it now.
  bool showing() const { return object().activeSelf() && age_ < showFor; }

  void onFrame() override;

 private:
  void shoot();
  float age_ = 0;
  int shots_ = 0;
  bool posed_ = false;     // the authored pose has been kept
  glm::quat authored_{1, 0, 0, 0};
  glm::vec3 authoredScale_{1};
};

}  // namespace pd
