/*
 * Holds the app list and rotation counter that the promotion components share, and builds the
 * addresses they use. Model() hands out apps in turn, fetch() is the common download step, and
 * openStorePage() checks an identifier before it becomes part of a store address. Both service
 * addresses are built on Api(), so a caller has to find it non-empty first.
 */
#include "game/monetization/crosspromoHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/net/WebClient.h"
#include "engine/os/OS.h"
#include "engine/settings/Settings.h"

namespace pd {

PD_REGISTER(crosspromoHelper) {
  r.staticField("allapps", &crosspromoHelper::allapps)
      .staticField("counter", &crosspromoHelper::counter)
      .staticField("swipedelay", &crosspromoHelper::swipedelay)
      .staticField("splashShown", &crosspromoHelper::splashShown);
}

std::vector<inappmodel> crosspromoHelper::allapps;
int crosspromoHelper::counter = 0;
float crosspromoHelper::swipedelay = 7.0f;
bool crosspromoHelper::splashShown = false;

namespace {
constexpr size_t kMaxPackageLength = 255;
}

void crosspromoHelper::Next() { ++counter; }

int crosspromoHelper::Index() {
  if (allapps.empty()) return 0;
  // With 3 apps a counter of 7 gives 7 % 3 = 1; the remainder keeps the index in range when the
  // list's length changes.
  return int(static_cast<size_t>(counter) % allapps.size());
}

inappmodel crosspromoHelper::Model() {
  if (allapps.empty()) return {};
  // Taken before the counter moves, because Index() is derived from it; being a copy, it also
  // outlives a replaced list.
  inappmodel taken = allapps[size_t(Index())];
  Next();
  return taken;
}

std::string crosspromoHelper::Api() {
  std::string base = Settings::instance().getString("crosspromoHelper.Api");
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string crosspromoHelper::listAddress() { return Api() + "/inapp/" + OS::PackageIdentifier(); }

std::string crosspromoHelper::splashAddress() { return Api() + "/scrapee/" + OS::PackageIdentifier(); }

bool crosspromoHelper::isPackageIdentifier(const std::string& package) {
  if (package.empty() || package.size() > kMaxPackageLength) return false;
  // Compared by ASCII ranges, independent of the locale; a '/', '?' or '&' rejects the whole
  // package.
  for (unsigned char c : package)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
      return false;
  return true;
}

bool crosspromoHelper::openStorePage(const std::string& package) {
  if (package.empty()) return false;
  if (!isPackageIdentifier(package)) {
    log::info("cross-promotion: not opening a store page for a malformed package identifier ({} bytes)", package.size());
    return false;
  }
  return OS::OpenURL(Settings::instance().getString("pages.appDetails") + package);
}

// The body reference is used after the wait, so the caller must keep its variable alive until this
// step ends; address and what are copied into the routine.
Routine crosspromoHelper::fetch(std::string address, std::string what, std::optional<std::string>& body) {
  auto request = WebClient::of(Engine::current()).get(address, WebClient::limits(WebLimits::kJsonBytes));
  co_await waitFor(request);
  if (request->response().ok) body = request->takeBody();
  else log::info("cross-promotion: {} not loaded: {}", what, request->response().error);
}

void crosspromoHelper::reset() {
  allapps.clear();
  counter = 0;
  swipedelay = 7.0f;
  splashShown = false;
}

}  // namespace pd
