/*
 * Appends to the record's capped lists and renders the record as JSON, whose keys keep the order
 * written here.
 */
#include "engine/os/OsRecord.h"

#include <nlohmann/json.hpp>

namespace pd {

void OsRecord::push(std::deque<std::string>& list, const std::string& text) {
  // Dropping before adding holds a list at 256 entries: the 257th pushes out the first.
  if (list.size() >= kMaxEntries) list.pop_front();
  list.push_back(text);
}

nlohmann::ordered_json OsRecord::toJson() const {
  auto array = [](const std::deque<std::string>& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const std::string& s : list) a.push_back(s);
    return a;
  };
  return {{"opened", array(opened_)}, {"refused", array(refused_)}, {"shared", array(shared_)},
          {"native", array(native_)}, {"vibrations", vibrations_}};
}

}  // namespace pd
