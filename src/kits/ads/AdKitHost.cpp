/*
 * Ties the ad service to the scene: its frame callback is what drives AdService::tick, and its
 * registered operations pass on requests to close an ad or change a network setting.
 */
#include "kits/ads/AdKitHost.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"
#include "kits/ads/AdService.h"

namespace pd {

PD_REGISTER(AdKitHost) {
  r.op("closeAd", &AdKitHost::closeAd).op("showingAd", &AdKitHost::showingAd).op("configure", &AdKitHost::configure);
}

bool AdKitHost::closeAd() { return AdService::closeByPlayer(); }
bool AdKitHost::showingAd() const { return AdService::presenting(); }
bool AdKitHost::configure(const std::string& assignment) {
  // A returned error means the setting was refused; no error counts as success.
  if (auto error = Settings::instance().applySet("ads.networks." + assignment)) {
    log::warn("ads: {}", error->text());
    return false;
  }
  return true;
}

void AdKitHost::onFrame() { AdService::tick(); }

}  // namespace pd
