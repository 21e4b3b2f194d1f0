#include "game/monetization/R_VireoAds.h"

#include "engine/core/Log.h"
#include "game/monetization/Monotization.h"

namespace pd {

std::unique_ptr<R_VireoAds> R_VireoAds::_instance;

R_VireoAds& R_VireoAds::Instance() {
  if (!_instance) {
    _instance.reset(new R_VireoAds());
    _instance->myPlacementId = "rewardedVideo";
  }
  return *_instance;
}

void R_VireoAds::release() { _instance.reset(); }

void R_VireoAds::ini() {}  // the interstitial adapter starts the SDK

void R_VireoAds::LoadAds() {}  // the SDK loads its placements by itself

bool R_VireoAds::IsAviableIntersitial() {
  hasAd = VireoAds::IsReady(myPlacementId);
  return hasAd;
}

void R_VireoAds::ShowAds() {
  ShowOptions options;
  // The adapter lives until the process ends, but a released one must not be called back.
  options.resultCallback = [](ShowResult result) {
    if (_instance) _instance->HandleShowResult(result);
  };
  VireoAds::Show(myPlacementId, options);
}

void R_VireoAds::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Finished:
      Monotization::BroadcastReward();
      log::debug("The ad was successfully shown.");
      break;
    case ShowResult::Skipped: log::debug("The ad was skipped before reaching the end."); break;
    case ShowResult::Failed: log::error("The ad failed to be shown."); break;
  }
}

}  // namespace pd
