/*
 * Collects ad calls with their clock times and turns them into text: totals per kind first, then
 * one line for each show in recorded order. lines() builds the whole report and printList() only
 * sends it to the debug log.
 */
#include "game/monetization/Reporting.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

#include <algorithm>

namespace pd {

// Without an engine there is no clock to read, so the call is stamped 0.
void Reporting::AddItem(const std::string& name) { AddItem(name, Engine::exists() ? Time::time() : 0.0f); }

void Reporting::AddItem(const std::string& name, float time) { list.emplace_back(name, time); }

std::vector<std::string> Reporting::lines() const {
  auto count = [&](const char* kind) {
    return std::to_string(std::count_if(list.begin(), list.end(), [&](const ReportItem& i) { return i.name == kind; }));
  };
  std::vector<std::string> out;
  out.push_back("****************** REPORT ****************************\n\n");
  out.push_back("Ini SDK Called = " + count("I"));
  out.push_back("Load Ads  Called = " + count("L"));
  out.push_back("Show Ads  Called = " + count("S"));
  int loads = 0;
  float lastLoad = 0;
  for (const ReportItem& item : list) {
    if (item.name == "L") {
      ++loads;
      lastLoad = item.time;
    } else if (item.name == "S") {
      // Loads at 2 and 5 followed by a show at 9 report 4 sec and 2 loads; a second show right
      // after finds loads back at 0 and gets the error line. A last load stamped 0 counts as none.
      if (loads == 0 || lastLoad == 0) {
        out.push_back("Error !!!!!!! No Load Called or Load time is too short please fix");
      } else {
        out.push_back("Load called before " + formatNumber(item.time - lastLoad) + "sec and " + std::to_string(loads) +
                      "  ads loaded");
        loads = 0;
        lastLoad = 0;
      }
    }
  }
  out.push_back("****************** REPORT END ****************************\n\n");
  return out;
}

void Reporting::printList() const {
  for (const std::string& line : lines()) log::debug("{}", line);
}

}  // namespace pd
