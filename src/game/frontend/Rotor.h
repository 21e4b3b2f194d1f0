#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Menu scenery: turns its object about its own up axis, as a helicopter's rotor does, and bobs it gently up
/// and down when `bob` is set (a hovering airframe).
class Rotor : public Component {
  PD_COMPONENT(Rotor)
 public:
  float speed = 720;  ///< degrees per second of game time
  float bob = 0;      ///< height of the hover bob in metres; 0 keeps the object still
  float bobSeconds = 3;

  void onStart() override;
  void onFrame() override;

 private:
  float baseY_ = 0;
};

}  // namespace pd
