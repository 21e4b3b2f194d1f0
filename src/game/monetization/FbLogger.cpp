/*
 * Writes events to the debug log and hands store, privacy and share requests to the OS, with page
 * addresses taken from the settings.
 */
#include "game/monetization/FbLogger.h"

#include "engine/core/Log.h"
#include "engine/os/OS.h"
#include "engine/settings/Settings.h"

namespace pd {

namespace {
std::string appDetailsPage() { return Settings::instance().getString("pages.appDetails"); }
}  // namespace

FbLogger& FbLogger::Instance() {
  static FbLogger logger;
  return logger;
}

void FbLogger::ini() {}

void FbLogger::logEvent(const std::string& _event) { log::debug("analytics: {}", _event); }

// The package name is appended with no separator, so the configured page must end exactly where
// the name begins.
void FbLogger::MoreApps() { OS::OpenURL(appDetailsPage() + OS::PackageIdentifier()); }

void FbLogger::RateUS() { MoreApps(); }

void FbLogger::PrivacyPolicy() { OS::OpenURL(Settings::instance().getString("pages.privacy")); }

// For example, "Game", "page=" and "a.b" give "Check out Game? ", a line break, then "page=a.b".
std::string FbLogger::shareText(const std::string& productName, const std::string& pagePrefix,
                                const std::string& packageId) {
  return "Check out " + productName + "? \n" + pagePrefix + packageId;
}

void FbLogger::ShareAapp() { OS::Share(shareText(OS::ProductName(), appDetailsPage(), OS::PackageIdentifier())); }

}  // namespace pd
