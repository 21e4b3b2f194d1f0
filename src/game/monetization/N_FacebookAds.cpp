#include "game/monetization/N_FacebookAds.h"

#include "engine/core/SceneObject.h"
#include "game/monetization/AdsConfig.h"
#include "kits/ads/AudienceInterstitialAd.h"

namespace pd {

void N_FacebookAds::LoadAds() {
  if (hasAd) return;
  if (_facebookAd) _facebookAd->Dispose();
  auto ad = std::make_shared<AudienceInterstitialAd>(AdsConfig::FacebookAdID());
  _facebookAd = ad;
  if (SceneObject* host = _gameobject.get()) ad->Register(*host);
  AudienceInterstitialAd* self = ad.get();
  // Only the current ad object's load counts; a released one is heard no more.
  ad->InterstitialAdDidLoad = [this, self] {
    if (_facebookAd.get() == self) hasAd = true;
  };
  ad->InterstitialAdDidFailWithError = [](const std::string&) {};
  ad->LoadAd();
}

void N_FacebookAds::ShowAds() {
  hasAd = false;
  if (_facebookAd) _facebookAd->Show();
}

}  // namespace pd
