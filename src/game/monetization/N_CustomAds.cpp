#include "game/monetization/N_CustomAds.h"

namespace pd {

std::unique_ptr<N_CustomAds> N_CustomAds::_instance;

N_CustomAds& N_CustomAds::Instance() {
  if (!_instance) {
    _instance.reset(new N_CustomAds());
  }
  return *_instance;
}

void N_CustomAds::release() { _instance.reset(); }

void N_CustomAds::ini() {}  // nothing to start

void N_CustomAds::LoadAds() {
  hasAd = true;
}

void N_CustomAds::ShowAds() {
  hasAd = false;
}

bool N_CustomAds::IsAviableIntersitial() {
  return hasAd;
}

}  // namespace pd
