/*
 * Turns the settings under one dotted path into an AdBehaviour. Each value starts from the
 * struct's own default, and numbers are clamped after the lookup, so a setting of 1.7 for fill
 * becomes 1.
 */
#include "kits/ads/AdBehaviour.h"

#include "engine/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pd {

AdOutcome parseOutcome(std::string_view text) {
  if (text == "skipped") return AdOutcome::Skipped;
  if (text == "failed") return AdOutcome::Failed;
  return AdOutcome::Completed;
}

AdBehaviour AdBehaviour::read(std::string_view path) {
  const Settings& s = Settings::instance();
  const std::string p(path);
  AdBehaviour b;
  auto num = [&](const char* key, float fallback, float lo, float hi) {
    return std::clamp(s.getFloat(p + "." + key, fallback), lo, hi);
  };
  b.fill = num("fill", b.fill, 0.0f, 1.0f);
  b.loadDelay = num("loadDelay", b.loadDelay, 0.0f, 3600.0f);
  b.failRate = num("failRate", b.failRate, 0.0f, 1.0f);
  b.expiry = num("expiry", b.expiry, 0.0f, 1e6f);
  b.showSeconds = num("showSeconds", b.showSeconds, 0.1f, 3600.0f);
  // Both times are capped by showSeconds, which must therefore be read first: with showSeconds 2,
  // a closeAfter of 3 becomes 2.
  b.closeAfter = std::min(num("closeAfter", b.closeAfter, 0.0f, 3600.0f), b.showSeconds);
  b.skipAt = std::min(num("skipAt", b.skipAt, 0.0f, 3600.0f), b.showSeconds);
  b.noFillCode = s.getString(p + ".noFillCode", b.noFillCode);
  b.outcome = parseOutcome(s.getString(p + ".outcome", "completed"));
  // Entries that are not strings or are empty are dropped. If none remain the default list stays,
  // so failCodes keeps at least one code.
  if (auto codes = s.getJson(p + ".failCodes"); codes.is_array()) {
    std::vector<std::string> list;
    for (auto& c : codes)
      if (c.is_string() && !c.get<std::string>().empty()) list.push_back(c.get<std::string>());
    if (!list.empty()) b.failCodes = std::move(list);
  }
  return b;
}

}  // namespace pd
