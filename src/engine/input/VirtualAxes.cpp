/*
 * Keeps one process-wide map from axis name to value, shared by the static calls, so that
 * publishers and readers need nothing in common but the name.
 */
#include "engine/input/VirtualAxes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pd {

namespace {
std::map<std::string, float, std::less<>>& axes() {
  static std::map<std::string, float, std::less<>> m;
  return m;
}
}  // namespace

bool VirtualAxes::add(std::string_view name) { return axes().emplace(std::string(name), 0.0f).second; }

void VirtualAxes::remove(std::string_view name) {
  if (auto it = axes().find(name); it != axes().end()) axes().erase(it);
}

bool VirtualAxes::has(std::string_view name) { return axes().find(name) != axes().end(); }

bool VirtualAxes::set(std::string_view name, float value) {
  auto it = axes().find(name);
  if (it == axes().end()) return false;
  // NaN gets its own test because the comparisons inside clamp would let it through; 1.7 is stored
  // as 1.
  it->second = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
  return true;
}

float VirtualAxes::get(std::string_view name) {
  auto it = axes().find(name);
  return it == axes().end() ? 0.0f : it->second;
}

void VirtualAxes::clear() { axes().clear(); }

}  // namespace pd
