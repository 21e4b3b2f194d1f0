/*
 * Rotates an object a little each frame and carries the degrees beyond a full turn over to the
 * next.
 */
#include "app/DemoSpinner.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

#include <cmath>

namespace pd {

int DemoSpinner::totalTurns = 0;

PD_REGISTER(DemoSpinner) {
  r.PD_FIELD(DemoSpinner, speed)
      .PD_FIELD(DemoSpinner, turns)
      .PD_FIELD(DemoSpinner, label)
      .staticField("totalTurns", &DemoSpinner::totalTurns)
      .op("Reverse", &DemoSpinner::Reverse)
      .op("SetSpeed", &DemoSpinner::SetSpeed)
      .op("Turns", &DemoSpinner::Turns);
}

void DemoSpinner::onFrame() {
  const float step = speed * Time::deltaTime();
  object().setLocalRotation(object().localRotation() * glm::angleAxis(glm::radians(step), glm::vec3(0, 1, 0)));
  // The absolute value lets turns in either direction add up.
  angle_ += std::abs(step);
  // One long frame can complete several turns: 800 degrees from zero counts two and leaves 80.
  while (angle_ >= 360) {
    angle_ -= 360;
    ++turns;
    ++totalTurns;
  }
}

}  // namespace pd
