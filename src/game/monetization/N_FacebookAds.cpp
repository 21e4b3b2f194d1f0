#include "game/monetization/N_FacebookAds.h"

#include "engine/core/SceneObject.h"
#include "game/monetization/AdsConfig.h"
#include "kits/ads/AudienceInterstitialAd.h"
#include "kits/ads/AudienceNetwork.h"

namespace pd {

std::unique_ptr<N_FacebookAds> N_FacebookAds::_instance;

N_FacebookAds& N_FacebookAds::Instance(SceneObject& host) {
  if (!_instance) {
    _instance.reset(new N_FacebookAds());
    _instance->setGameOject(host);
    AudienceNetwork::Initialize();
  }
  _instance->setGameOject(host);
  return *_instance;
}

void N_FacebookAds::release() { _instance.reset(); }

void N_FacebookAds::setGameOject(SceneObject& host) { _gameobject = &host; }

void N_FacebookAds::ini() { AudienceNetwork::Initialize(); }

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

bool N_FacebookAds::IsAviableIntersitial() { return hasAd; }

}  // namespace pd
