/*
 * Keeps one AdUnit per zone id in a process-wide record and forwards preload, query and show calls
 * to it. Preloading needs InitializeSdk() first in each session, because sdk() clears that flag
 * when the session number changes.
 */
#include "kits/ads/AppLovin.h"

#include "engine/core/Log.h"
#include "kits/ads/AdService.h"
#include "kits/ads/SessionCounter.h"
#include "kits/ads/AdUnit.h"

#include <map>
#include <memory>

namespace pd {

namespace {
struct Sdk {
  uint64_t session = 0;
  bool initialized = false;
  SessionCounter inits;
  std::map<std::string, std::unique_ptr<AdUnit>> zones;
  void sync() {
    if (session == AdService::session()) return;
    session = AdService::session();
    // The zones stay, as each AdUnit resets itself on a new session.
    initialized = false;
  }
  AdUnit& zone(const std::string& id) {
    auto& u = zones[id];
    if (!u) u = std::make_unique<AdUnit>("AppLovin", "Interstitial", "ads.networks.applovin.interstitial");
    return *u;
  }
};
Sdk& sdk() {
  static Sdk* s = new Sdk;
  s->sync();
  return *s;
}
}  // namespace

void AppLovin::InitializeSdk() {
  // Runs before sdk(), so the flag set below belongs to the live session and the next sync() does
  // not clear it.
  AdService::ensure();
  Sdk& s = sdk();
  s.inits.add();
  s.initialized = true;
}

int AppLovin::initializeCalls() { return sdk().inits.count(); }

void AppLovin::PreloadInterstitial(const std::string& zoneId) {
  Sdk& s = sdk();
  if (!s.initialized) {
    log::debug("AppLovin: preload before the SDK was initialised");
    return;
  }
  s.zone(zoneId).load();
}

bool AppLovin::HasPreloadedInterstitial(const std::string& zoneId) { return sdk().zone(zoneId).ready(); }

void AppLovin::ShowInterstitial(const std::string& placement) {
  (void)placement;
  sdk().zone("").show(false, {});
}

}  // namespace pd
