/*
 * Passes game requests for device services on to the current platform, with one shared state
 * holding the mode, the record, the platform override and the quit handler. Actions are logged and
 * recorded first and reach the platform only when record-only is off; folder lookups and quitting
 * go to the platform in either mode.
 */
#include "engine/os/OS.h"

#include "engine/core/Log.h"
#include "engine/os/Platform.h"
#include "engine/os/UrlPolicy.h"
#include "engine/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace pd {
namespace {

struct State {
  bool recordOnly = true;
  OsRecord record;
  Platform* platform = nullptr;
  std::function<void()> quitHandler;
};

// Built on the first call, so it is ready even when another static initialiser gets here first.
State& state() {
  static State s;
  return s;
}

// Texts from game code or from outside go into the log quoted and escaped, one line each.
std::string quoted(const std::string& text) {
  // Invalid UTF-8 is replaced, because the default handler would throw from a mere log line.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Searching backwards from position 0 can match only at the very start, so the prefix appearing
// later in an address does not count.
bool isStoreLink(const std::string& url) { return url.rfind("market://", 0) == 0; }

}  // namespace

Platform& OS::platform() { return state().platform ? *state().platform : Platform::native(); }

void OS::setPlatform(Platform* platform) { state().platform = platform; }

bool OS::OpenURL(const std::string& url) {
  // The verdict carries both the decision and the address to open, which may differ from the one
  // passed in.
  const UrlCheck verdict = UrlPolicy::check(url, Settings::instance().getString("pages.storeWeb"));
  if (!verdict.allowed) {
    pd::log::warn("os: refused to open {}: {}", quoted(url), verdict.reason);
    state().record.refused(url);
    return false;
  }
  // A device with a store app opens store links there; elsewhere they become the store's web page.
  const std::string& target = isStoreLink(url) && platform().storeLinksOpenInApp() ? url : verdict.url;
  pd::log::info("os: opening {}", quoted(target));
  state().record.opened(target);
  // Callers see success in record-only mode, although nothing was opened.
  if (state().recordOnly) return true;
  return platform().openAddress(target);
}

void OS::Vibrate() {
  pd::log::info("os: vibrate");
  state().record.vibrated();
  if (!state().recordOnly) platform().vibrate();
}

void OS::Share(const std::string& text) {
  pd::log::info("os: share {}", quoted(text));
  state().record.shared(text);
  if (!state().recordOnly) platform().share(text);
}

bool OS::CallNative(const std::string& className, const std::string& method) {
  pd::log::info("os: native call {}.{}", quoted(className), quoted(method));
  state().record.calledNative(className + "." + method);
  if (state().recordOnly) return true;
  return platform().callNative(className, method);
}

void OS::Quit() {
  // The handler goes to the platform instead of being called here, so the platform decides how
  // stopping the game and ending the process fit together.
  if (auto& handler = state().quitHandler) {
    pd::log::info("os: quit");
    platform().quit(handler);
  } else {
    pd::log::warn("os: quit asked but no quit handler is installed");
  }
}

std::string OS::PackageIdentifier() { return Settings::instance().getString("app.packageIdentifier"); }

std::string OS::ProductName() { return Settings::instance().getString("app.productName"); }

std::filesystem::path OS::SaveDirectory() { return platform().saveDirectory(); }

std::filesystem::path OS::SettingsFile() { return platform().settingsFile(); }

std::filesystem::path OS::ContentDirectory() { return platform().contentDirectory(); }

void OS::setRecordOnly(bool recordOnly) { state().recordOnly = recordOnly; }

bool OS::recordOnly() { return state().recordOnly; }

// Swaps in an empty record, so each request is reported by one call only.
OsRecord OS::takeRecord() { return std::exchange(state().record, OsRecord()); }

void OS::setQuitHandler(std::function<void()> handler) { state().quitHandler = std::move(handler); }

}  // namespace pd
