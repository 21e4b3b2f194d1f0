/*
 * Starts the SDK for interstitials alone and asks it directly whether one is ready, so no flag is
 * kept here.
 */
#include "game/monetization/N_IronSorce.h"

#include "game/monetization/AdsConfig.h"
#include "kits/ads/IronSource.h"

namespace pd {

void N_IronSorce::ini() {
  IronSource::init(AdsConfig::IronSource(), {IronSource::INTERSTITIAL});
}

void N_IronSorce::LoadAds() {
  if (!IronSource::isInterstitialReady()) IronSource::loadInterstitial();
}

void N_IronSorce::ShowAds() {
  IronSource::showInterstitial();
}

bool N_IronSorce::IsAviableIntersitial() {
  return IronSource::isInterstitialReady();
}

}  // namespace pd
