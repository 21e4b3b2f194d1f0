#pragma once
#include <string>
#include <string_view>

namespace pd {

/// What a composite model reads to pose itself: the animation state it is in and how far into it.
/// The animator component implements it; anything else may (cut-scene drivers, tests).
class PoseSource {
 public:
  virtual ~PoseSource() = default;
  /// Name of the current state ("Idle", "Walk", "Run", "Fire", "Hitted_2", "Dead"...).
  virtual std::string poseState() const = 0;
  /// Passes through the state so far: 0.5 halfway, 1.5 halfway through the second pass.
  virtual float poseTime() const = 0;
  /// A bool parameter of the animation controller (the horse's "Run", "Back", "TurnLeft", "TurnRight").
  virtual bool poseFlag(std::string_view name) const {
    (void)name;
    return false;
  }
};

/// The pose a model is drawn in, read from a PoseSource or authored on the model.
struct PoseInput {
  std::string state;
  float time = 0.0f;
  bool run = false, back = false, turnLeft = false, turnRight = false;  ///< the horse's steering flags
};

}  // namespace pd
