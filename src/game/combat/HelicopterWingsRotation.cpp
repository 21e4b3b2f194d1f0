#include "game/combat/HelicopterWingsRotation.h"

#include <glm/gtc/quaternion.hpp>

namespace pd {

PD_REGISTER(HelicopterWingsRotation) {
  r.field("HeliCopterWing1", &HelicopterWingsRotation::HeliCopterWing1)
      .field("HeliCopterWing2", &HelicopterWingsRotation::HeliCopterWing2)
      .field("yAxisSpeed", &HelicopterWingsRotation::yAxisSpeed)
      .field("xAxisSpeed", &HelicopterWingsRotation::xAxisSpeed);
}

namespace {
void turn(SceneObject* o, int degrees, const glm::vec3& axis) {
  if (o) o->setLocalRotation(o->localRotation() * glm::angleAxis(glm::radians(float(degrees)), axis));
}
}  // namespace

void HelicopterWingsRotation::onFrame() {
  turn(HeliCopterWing1.get(), yAxisSpeed, {0, 0, 1});
  turn(HeliCopterWing2.get(), xAxisSpeed, {1, 0, 0});
}

}  // namespace pd
