/*
 * Requests an interstitial only while none is flagged as cached, and clears the flag on showing.
 */
#include "game/monetization/N_ChartBoost.h"

#include "kits/ads/Chartboost.h"

namespace pd {

void N_ChartBoost::LoadAds() {
  if (!hasAd) Chartboost::cacheInterstitial(Chartboost::kDefaultLocation);
}

void N_ChartBoost::ShowAds() {
  hasAd = false;
  Chartboost::showInterstitial(Chartboost::kDefaultLocation);
}

}  // namespace pd
