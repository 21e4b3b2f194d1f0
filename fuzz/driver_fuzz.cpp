// One driver command against the level in play. Commands that only spend time (long waits, loads, quit)
// are skipped so each run stays short; everything else runs as a player's tool would send it.
#include "FuzzSupport.h"

#include "engine/automation/Driver.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace {

bool spendsTime(std::string_view line) {
  for (std::string_view skip : {"load", "realwait", "quit"})
    if (line.find(skip) != std::string_view::npos) return true;
  for (std::string_view timed : {"frames", "wait"}) {
    for (std::size_t at = line.find(timed); at != std::string_view::npos; at = line.find(timed, at + 1)) {
      std::size_t n = at + timed.size();
      while (n < line.size() && line[n] == ' ') ++n;
      double value = 0;
      const auto [end, ec] = std::from_chars(line.data() + n, line.data() + line.size(), value);
      if (ec != std::errc{} || !(value <= 5)) return true;
      (void)end;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  if (!pd::fuzz::engine().scenes().loadNow("GamePlay").empty()) std::abort();
  pd::fuzz::engine().frame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line = pd::fuzz::text(data, size);
  line = line.substr(0, line.find('\n'));
  if (spendsTime(line)) return 0;
  pd::Driver driver(pd::fuzz::engine());
  (void)driver.execute(line);
  return 0;
}
