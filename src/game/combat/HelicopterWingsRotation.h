#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Spins a helicopter's two rotors: the main rotor about its own Z axis, the tail rotor about its own X axis,
/// a whole number of degrees every frame (so the spin follows the frame rate, as the rotor blur was tuned to).
class HelicopterWingsRotation : public Component {
  PD_COMPONENT(HelicopterWingsRotation)
 public:
  Ref<SceneObject> HeliCopterWing1;
  Ref<SceneObject> HeliCopterWing2;
  int yAxisSpeed = 100;
  int xAxisSpeed = 100;

  void onFrame() override;
};

}  // namespace pd
