#pragma once
#include <string>

namespace pd {

/// One recorded ad call: its kind ("I" initialise, "L" load, "S" show) and the game clock then.
class ReportItem {
 public:
  ReportItem(std::string n, float t) : name(std::move(n)), time(t) {}
  std::string name;
  float time;
};

}  // namespace pd
