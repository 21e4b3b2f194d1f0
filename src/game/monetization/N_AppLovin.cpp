#include "game/monetization/N_AppLovin.h"

#include "kits/ads/AppLovin.h"

namespace pd {

std::unique_ptr<N_AppLovin> N_AppLovin::_instance;

N_AppLovin& N_AppLovin::Instance() {
  if (!_instance) {
    _instance.reset(new N_AppLovin());
    _instance->ini();
  }
  return *_instance;
}

void N_AppLovin::release() { _instance.reset(); }

void N_AppLovin::ini() {
  AppLovin::InitializeSdk();
}

void N_AppLovin::LoadAds() {
  if (!AppLovin::HasPreloadedInterstitial()) AppLovin::PreloadInterstitial();
}

void N_AppLovin::ShowAds() {
  AppLovin::ShowInterstitial();
}

bool N_AppLovin::IsAviableIntersitial() {
  return AppLovin::HasPreloadedInterstitial();
}

}  // namespace pd
