#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Demo scenery: turns its object about the vertical axis and counts whole turns.
class DemoSpinner : public Component {
  PD_COMPONENT(DemoSpinner)
 public:
  float speed = 90;      ///< degrees per second of game time; negative turns the other way
  int turns = 0;         ///< whole turns made by this spinner
  std::string label;     ///< shown in the autoplay's progress lines
  static int totalTurns;  ///< whole turns of every spinner since the game started

  void onFrame() override;
  /// Turns the other way at the same speed.
  void Reverse() { speed = -speed; }
  /// Sets the speed in degrees per second.
  void SetSpeed(float degreesPerSecond) { speed = degreesPerSecond; }
  /// The whole turns made so far.
  int Turns() { return turns; }

 private:
  float angle_ = 0;  // degrees turned since the last whole turn
};

}  // namespace pd
