#pragma once
#include "engine/core/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace pd {

/// A door that swings about its own vertical axis by the "angle" curve (degrees) of its animator's state.
class DoorHinge : public Component {
  PD_COMPONENT(DoorHinge)
 public:
  float direction = 1.0f;  ///< -1 swings the other way

  void onStart() override;
  void onLateFrame() override;

 private:
  glm::quat closed_{1, 0, 0, 0};
};

}  // namespace pd
