/*
 * Requests and shows rewarded videos at Chartboost's default location, clearing hasAd before a
 * show so the next LoadAds() caches again.
 */
#include "game/monetization/R_ChartBoost.h"

#include "kits/ads/Chartboost.h"

namespace pd {

void R_ChartBoost::LoadAds() {
  if (!hasAd) Chartboost::cacheRewardedVideo(Chartboost::kDefaultLocation);
}

void R_ChartBoost::ShowAds() {
  hasAd = false;
  Chartboost::showRewardedVideo(Chartboost::kDefaultLocation);
}

}  // namespace pd
