/*
 * Turns its object about the vertical axis as one finger drags sideways, adding the drag to the
 * angle held when that finger went down.
 */
#include "game/combat/RotateCameraOnTouch.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

#include <glm/gtc/quaternion.hpp>

namespace pd {

PD_REGISTER(RotateCameraOnTouch) {
  r.PD_FIELD(RotateCameraOnTouch, xAngle)
      .PD_FIELD(RotateCameraOnTouch, xAngleTemp)
      .PD_FIELD(RotateCameraOnTouch, FirstPoint)
      .PD_FIELD(RotateCameraOnTouch, SecondPoint)
      .PD_FIELD(RotateCameraOnTouch, lookAtTarget);
}

void RotateCameraOnTouch::onStart() {
  xAngle = 0;
  object().setRotation(glm::quat(1, 0, 0, 0));
}

void RotateCameraOnTouch::onFrame() {
  if (auto* t = lookAtTarget.get()) object().lookAt(t->position());
  if (Input::touchCount() == 0) return;
  auto touch = Input::getTouch(0);
  glm::vec3 at(touch.position.x, touch.position.y, 0);
  if (touch.phase == TouchPhase::Began) {
    FirstPoint = at;
    xAngleTemp = xAngle;
  }
  if (touch.phase == TouchPhase::Moved) {
    SecondPoint = at;
    float width = float(Input::screenSize().x);
    // On a screen 1080 wide a drag of 270 to the right adds 270 * 180 / 1080 = 45 degrees. A width
    // of zero would divide by zero, so the angle then stays.
    if (width > 0) xAngle = xAngleTemp + (SecondPoint.x - FirstPoint.x) * 180.0f / width;
    object().setRotation(glm::angleAxis(glm::radians(xAngle), glm::vec3(0, 1, 0)));
  }
}

}  // namespace pd
