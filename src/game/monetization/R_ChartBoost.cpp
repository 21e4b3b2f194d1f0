#include "game/monetization/R_ChartBoost.h"

#include "kits/ads/Chartboost.h"

namespace pd {

std::unique_ptr<R_ChartBoost> R_ChartBoost::_instance;

R_ChartBoost& R_ChartBoost::Instance() {
  if (!_instance) {
    _instance.reset(new R_ChartBoost());
  }
  return *_instance;
}

void R_ChartBoost::release() { _instance.reset(); }

void R_ChartBoost::ini() {}  // nothing to start

void R_ChartBoost::LoadAds() {
  if (!hasAd) Chartboost::cacheRewardedVideo(Chartboost::kDefaultLocation);
}

void R_ChartBoost::ShowAds() {
  hasAd = false;
  Chartboost::showRewardedVideo(Chartboost::kDefaultLocation);
}

bool R_ChartBoost::IsAviableIntersitial() {
  return hasAd;
}

}  // namespace pd
