#include "game/combat/HelicopterWingsRotation.h"

#include "engine/core/Registry.h"

#include <glm/gtc/quaternion.hpp>

namespace pd {

PD_REGISTER(HelicopterWingsRotation) {
  r.PD_FIELD(HelicopterWingsRotation, HeliCopterWing1)
      .PD_FIELD(HelicopterWingsRotation, HeliCopterWing2)
      .PD_FIELD(HelicopterWingsRotation, yAxisSpeed)
      .PD_FIELD(HelicopterWingsRotation, xAxisSpeed);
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
