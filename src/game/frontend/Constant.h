#pragma once

namespace pd {

/// The two audio switches as saved by the settings pop-up ("IsSoundOn" / "IsMusicOn": 1 means off).
class Constant {
 public:
  /// Sound effects are on.
  static bool IsSoundOn();
  /// Music is on.
  static bool IsMusicOn();
};

}  // namespace pd
