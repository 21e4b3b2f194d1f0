#pragma once
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

namespace pd {

/// Turns its object about the vertical axis with one-finger horizontal swipes (a full-width swipe turns 180°).
class RotateCameraOnTouch : public Component {
  PD_COMPONENT(RotateCameraOnTouch)
 public:
  float xAngle = 0;
  float xAngleTemp = 0;
  glm::vec3 FirstPoint{0};
  glm::vec3 SecondPoint{0};
  Ref<SceneObject> lookAtTarget;

  void onStart() override;
  void onFrame() override;
};

}  // namespace pd
