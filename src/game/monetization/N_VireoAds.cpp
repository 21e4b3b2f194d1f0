#include "game/monetization/N_VireoAds.h"

#include "game/monetization/AdsConfig.h"
#include "kits/ads/VireoAds.h"

namespace pd {

void N_VireoAds::ini() { VireoAds::Initialize(AdsConfig::VireoAdAdID(), false); }

void N_VireoAds::LoadAds() {
  // The SDK keeps its placements loaded by itself.
}

void N_VireoAds::ShowAds() { VireoAds::Show(); }

bool N_VireoAds::IsAviableIntersitial() {
  hasAd = VireoAds::IsReady();
  return hasAd;
}

}  // namespace pd
