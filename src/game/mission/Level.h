#pragma once
#include "engine/core/FieldTraits.h"

#include <string>

namespace pd {

/// One level of a mission, authored in the catalogue: the objective, the cash reward, the deaths it needs.
struct Level {
  std::string objective;      ///< sentence shown on the objective panel before play
  int reward = 0;             ///< cash credited when the level is completed
  int target = 0;             ///< terrorist deaths that complete the level
  bool isSniperLevel = false; ///< no movement joystick; the sniper rifle is equipped at the start

  int getTarget() const { return target; }
  const std::string& getObjective() const { return objective; }
  int getReward() const { return reward; }

  static void reflect(RecordFields<Level>& r) {
    r.field("objective", &Level::objective)
        .field("reward", &Level::reward)
        .field("target", &Level::target)
        .field("isSniperLevel", &Level::isSniperLevel);
  }
};

}  // namespace pd
