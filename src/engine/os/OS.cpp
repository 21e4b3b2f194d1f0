#include "engine/os/OS.h"

#include "engine/core/Log.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/os/UrlPolicy.h"
#include "engine/settings/Settings.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace pd {
namespace {

bool spawnReal(const std::vector<std::string>& argv) {
  std::string error;
  if (ProcessLauncher::spawn(argv, error)) return true;
  pd::log::error("os: could not start {}: {}", argv.empty() ? std::string() : argv.front(), error);
  return false;
}

OS::Launcher& launcher() {
  static OS::Launcher l = spawnReal;
  return l;
}

struct State {
  bool recordOnly = true;
  OsRecord record;
};

State& state() {
  static State s;
  return s;
}

std::function<void()>& quitHandler() {
  static std::function<void()> h;
  return h;
}

// Texts from game code or from outside go into the log quoted and escaped, one line each.
std::string quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool OS::OpenURL(const std::string& url) {
  const UrlCheck verdict = UrlPolicy::check(url, Settings::instance().getString("pages.storeWeb"));
  if (!verdict.allowed) {
    pd::log::warn("os: refused to open {}: {}", quoted(url), verdict.reason);
    state().record.refused(url);
    return false;
  }
  pd::log::info("os: opening {}", quoted(verdict.url));
  state().record.opened(verdict.url);
  if (state().recordOnly) return true;
  return launcher()({kOpener, verdict.url});
}

void OS::Vibrate() {
  pd::log::info("os: vibrate");
  state().record.vibrated();
}

void OS::Share(const std::string& text) {
  state().record.shared(text);
  if (!state().recordOnly && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (SDL_SetClipboardText(text.c_str()) != 0) pd::log::warn("os: clipboard refused the text: {}", SDL_GetError());
  }
  pd::log::info("os: share {}", quoted(text));
}

void OS::Quit() {
  if (auto& handler = quitHandler()) {
    pd::log::info("os: quit");
    handler();
  } else {
    pd::log::warn("os: quit asked but no quit handler is installed");
  }
}

std::string OS::PackageIdentifier() { return Settings::instance().getString("app.packageIdentifier"); }

std::string OS::ProductName() { return Settings::instance().getString("app.productName"); }

void OS::setRecordOnly(bool recordOnly) { state().recordOnly = recordOnly; }

bool OS::recordOnly() { return state().recordOnly; }

OsRecord OS::takeRecord() { return std::exchange(state().record, OsRecord()); }

void OS::setLauncher(Launcher l) { launcher() = l ? std::move(l) : Launcher(spawnReal); }

void OS::setQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

}  // namespace pd
