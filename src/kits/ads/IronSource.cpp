/*
 * Runs an interstitial-only ad network on one AdUnit that lives as long as the process. Calls that
 * touch state go through sdk(), which turns interstitials off when AdService reports a different
 * session. An init with a valid key and the interstitial unit in its list therefore has to run in
 * each session before loadInterstitial() reaches the unit.
 */
#include "kits/ads/IronSource.h"

#include "engine/core/Log.h"
#include "kits/ads/AdService.h"
#include "kits/ads/SessionCounter.h"
#include "kits/ads/AdUnit.h"

#include <algorithm>

namespace pd {

namespace {
struct Sdk {
  uint64_t session = 0;
  bool interstitials = false;
  SessionCounter inits;
  AdUnit unit{"IronSource", "Interstitial", "ads.networks.ironsource.interstitial"};
  void sync() {
    if (session == AdService::session()) return;
    session = AdService::session();
    interstitials = false;
  }
};
Sdk& sdk() {
  static Sdk* s = new Sdk;
  s->sync();
  return *s;
}
}  // namespace

bool IronSource::validAppKey(std::string_view key) {
  return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void IronSource::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  AdService::ensure();
  Sdk& s = sdk();
  s.inits.add();
  if (!validAppKey(appKey)) {
    log::warn("IronSource: app key \"{}\" is not valid; interstitials stay off", appKey);
    return;
  }
  // Within one session this can only switch interstitials on. After init with {"interstitial"}, a
  // second init with an empty list leaves them on.
  s.interstitials = s.interstitials || std::find(adUnits.begin(), adUnits.end(), INTERSTITIAL) != adUnits.end();
}

int IronSource::initCalls() { return sdk().inits.count(); }

void IronSource::loadInterstitial() {
  Sdk& s = sdk();
  if (!s.interstitials) {
    log::debug("IronSource: interstitial load before init");
    return;
  }
  s.unit.load();
}

bool IronSource::isInterstitialReady() { return sdk().unit.ready(); }
void IronSource::showInterstitial() { sdk().unit.show(false, {}); }
void IronSource::showInterstitial(const std::string& placementName) {
  (void)placementName;
  showInterstitial();
}

}  // namespace pd
