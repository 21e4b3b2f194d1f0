#include "game/monetization/N_ChartBoost.h"

#include "kits/ads/Chartboost.h"

namespace pd {

std::unique_ptr<N_ChartBoost> N_ChartBoost::_instance;

N_ChartBoost& N_ChartBoost::Instance() {
  if (!_instance) {
    _instance.reset(new N_ChartBoost());
  }
  return *_instance;
}

void N_ChartBoost::release() { _instance.reset(); }

void N_ChartBoost::ini() {}  // nothing to start

void N_ChartBoost::LoadAds() {
  if (!hasAd) Chartboost::cacheInterstitial(Chartboost::kDefaultLocation);
}

void N_ChartBoost::ShowAds() {
  hasAd = false;
  Chartboost::showInterstitial(Chartboost::kDefaultLocation);
}

bool N_ChartBoost::IsAviableIntersitial() {
  return hasAd;
}

}  // namespace pd
