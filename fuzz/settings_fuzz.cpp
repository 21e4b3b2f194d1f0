// Settings: the input is the player's settings file, and each of its lines also goes in as one --set.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "engine/settings/Settings.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Text of the content folder's settings.json, read once at start-up so every input is parsed over
// the same defaults.
std::string defaults;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  pd::Result<std::string> file = pd::readFileLimited(pd::fuzz::content() / "settings.json");
  if (!file) std::abort();
  defaults = std::move(file).value();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = pd::fuzz::text(data, size);
  std::vector<std::string> sets;
  // Stops after 16 entries, so an input made of many short lines stays cheap.
  for (std::size_t at = 0; at < bytes.size() && sets.size() < 16;) {
    // Without a further newline, find gives npos and min turns it into the end of the input.
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    sets.emplace_back(bytes.substr(at, end - at));
    // Steps over the newline: "a=1\nb" yields "a=1" and "b", and a final newline adds no empty
    // entry.
    at = end + 1;
  }
  pd::Settings::Loaded loaded = pd::Settings::parse(defaults, bytes, sets);
  (void)loaded.settings.getInt("graphics.width", 0);
  (void)loaded.settings.getFloat("audio.volume", 1.0f);
  (void)loaded.settings.getString("app.productName", "");
  (void)loaded.settings.getBool("graphics.fullscreen", false);
  return 0;
}
