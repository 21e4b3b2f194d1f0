/*
 * Turns the load, show and close of one interstitial unit into queued events for the game.
 */
#include "kits/ads/AudienceInterstitialAd.h"

#include "engine/core/SceneObject.h"

namespace pd {

AudienceInterstitialAd::AudienceInterstitialAd(std::string placementId)
    : AudienceAdObject(std::move(placementId), "Interstitial", "ads.networks.audience.interstitial") {}

void AudienceInterstitialAd::LoadAd() { load(&AudienceInterstitialAd::InterstitialAdDidLoad, &AudienceInterstitialAd::InterstitialAdDidFailWithError); }

bool AudienceInterstitialAd::Show() {
  if (disposed()) return false;
  // The lambda can hold this because the unit, a member of this object, skips its close callback
  // once destroyed. A refused show posts neither event.
  const bool shown = unit().show(false, [this](AdOutcome) { post([](AudienceInterstitialAd& a) { audience::fire(a.InterstitialAdDidClose); }); });
  if (shown) post([](AudienceInterstitialAd& a) { audience::fire(a.InterstitialAdWillLogImpression); });
  return shown;
}

}  // namespace pd
