#include "kits/ads/AdKitHost.h"

#include "kits/ads/AdService.h"

namespace pd {

PD_REGISTER(AdKitHost) { r.op("closeAd", &AdKitHost::closeAd).op("showingAd", &AdKitHost::showingAd); }

bool AdKitHost::closeAd() { return AdService::closeByPlayer(); }
bool AdKitHost::showingAd() const { return AdService::presenting(); }
void AdKitHost::onFrame() { AdService::tick(); }

}  // namespace pd
