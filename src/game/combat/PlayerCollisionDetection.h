#pragma once
#include "engine/core/SceneObject.h"

#include <vector>

namespace pd {

class HorseController;

/// On the player: shows the horse's ride button while the player stands inside a "Ride" volume. Volumes may
/// overlap; the button hides only once the player has left the last of them.
class PlayerCollisionDetection : public Component {
  PD_COMPONENT(PlayerCollisionDetection)
 public:
  Ref<HorseController> horseController;  ///< looked up at start; only its ride button is used


  void onStart() override;
  void onTriggerEnter(Ref<Object> otherCollider) override;
  void onTriggerExit(Ref<Object> otherCollider) override;

 private:
  void showRideButton(bool shown);
  std::vector<Ref<Object>> inside_;  // the "Ride" colliders the player is in
};

}  // namespace pd
