/*
 * Keeps no ready flag of its own: both the load check and the readiness answer ask the SDK
 * directly.
 */
#include "game/monetization/N_AppLovin.h"

#include "kits/ads/AppLovin.h"

namespace pd {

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
