#pragma once
#include <string>

namespace pd {

/// One recorded ad call: its kind ("I" initialise, "L" load, "S" show) and the game clock then.
class ReportItem {
 public:
  /// A call of kind `n` at clock time `t`.
  ReportItem(std::string n, float t) : name(std::move(n)), time(t) {}
  /// "I", "L", "S", or anything else (stored, not counted).
  std::string name;
  /// Game clock seconds when recorded.
  float time;
};

}  // namespace pd
