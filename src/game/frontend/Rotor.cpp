/*
 * Spins the object by elapsed game time and sets its height from a sine around the height it had
 * at start.
 */
#include "game/frontend/Rotor.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

#include <cmath>
#include <numbers>

namespace pd {

PD_REGISTER(Rotor) {
  r.PD_FIELD(Rotor, speed).PD_FIELD(Rotor, bob).PD_FIELD(Rotor, bobSeconds);
}

void Rotor::onStart() { baseY_ = object().localPosition().y; }

void Rotor::onFrame() {
  SceneObject& o = object();
  if (speed != 0)
    o.setLocalRotation(o.localRotation() * glm::angleAxis(glm::radians(speed * Time::deltaTime()), glm::vec3(0, 1, 0)));
  if (bob != 0 && bobSeconds > 0) {
    glm::vec3 p = o.localPosition();
    // Computed from the resting height, not added to the last one, so the bob cannot drift.
    p.y = baseY_ + bob * std::sin(Time::time() * 2.0f * std::numbers::pi_v<float> / bobSeconds);
    o.setLocalPosition(p);
  }
}

}  // namespace pd
