#include "game/monetization/R_VireoAds.h"

#include "engine/core/Log.h"
#include "game/monetization/Monotization.h"

namespace pd {

void R_VireoAds::LoadAds() {}  // the SDK loads its placements by itself

bool R_VireoAds::IsAviableIntersitial() {
  hasAd = VireoAds::IsReady(myPlacementId);
  return hasAd;
}

void R_VireoAds::ShowAds() {
  ShowOptions options;
  // The factory owns the adapter until it releases them all; a released one must not be called back.
  options.resultCallback = [](ShowResult result) {
    if (R_VireoAds* adapter = NetworkFactory::existing<R_VireoAds>()) adapter->HandleShowResult(result);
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
