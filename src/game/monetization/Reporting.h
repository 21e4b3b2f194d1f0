#pragma once
#include "game/monetization/ReportItem.h"

#include <string>
#include <vector>

namespace pd {

/// A timeline of ad calls and a report that counts them and checks that every show had a load before it.
class Reporting {
 public:
  /// Records a call of kind `name` at the current game clock.
  void AddItem(const std::string& name);
  /// Records a call at a given clock time.
  void AddItem(const std::string& name, float time);
  /// Writes the report to the debug log, one entry per line.
  void printList() const;
  /// The report's lines, as printList() writes them.
  std::vector<std::string> lines() const;

  /// Every recorded call, oldest first.
  std::vector<ReportItem> list;
};

}  // namespace pd
