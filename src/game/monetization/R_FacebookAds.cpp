/*
 * Runs a rewarded video through one ad object per load: LoadAds() replaces the object, resets the
 * per-view flags and attaches the handlers before asking for the ad. The handlers share hasAd,
 * didClose and rewarded_, and both the impression and the server validation go through reward(),
 * which broadcasts once per load.
 */
#include "game/monetization/R_FacebookAds.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/monetization/AdsConfig.h"
#include "game/monetization/AndroidUtills.h"
#include "game/monetization/Monotization.h"
#include "kits/ads/AudienceRewardedVideoAd.h"

namespace pd {

void R_FacebookAds::reward() {
  // Impression and validation can both arrive for one view; the flag is set before the broadcast,
  // so a handler that runs during it cannot grant again.
  if (rewarded_) return;
  rewarded_ = true;
  Monotization::BroadcastReward();
}

void R_FacebookAds::LoadAds() {
  if (hasAd) return;
  if (rewardedVideoAd) rewardedVideoAd->Dispose();
  auto ad = std::make_shared<AudienceRewardedVideoAd>(AdsConfig::FacebookAdID_Rewards());
  rewardedVideoAd = ad;
  didClose = false;
  // Without this reset the previous view's reward would block the new one's.
  rewarded_ = false;
  if (SceneObject* host = _gameobject.get()) ad->Register(*host);
  // A released ad object delivers nothing, so every handler below speaks for the current view.
  ad->RewardedVideoAdDidLoad = [this] {
    AndroidUtills::ShowMessage("RewardedVideoAdDidLoad");
    hasAd = rewardedVideoAd && rewardedVideoAd->IsValid();
  };
  ad->RewardedVideoAdDidFailWithError = [this](const std::string&) {
    AndroidUtills::ShowMessage("RewardedVideoAdDidFailWithError");
    hasAd = false;
  };
  ad->RewardedVideoAdDidSucceed = [this] {
    AndroidUtills::ShowMessage("RewardedVideoAdDidSucceed");
    reward();
    log::debug("Rewarded video ad validated by server");
  };
  ad->RewardedVideoAdDidFail = [] {
    AndroidUtills::ShowMessage("RewardedVideoAdDidFail");
    log::debug("Rewarded video ad not validated, or no response from server");
  };
  ad->RewardedVideoAdWillLogImpression = [this] {
    log::debug("RewardedVideo ad logged impression.");
    AndroidUtills::ShowMessage("RewardedVideoAdWillLogImpression");
    reward();
  };
  ad->RewardedVideoAdDidClose = [this] {
    log::debug("Rewarded video ad did close.");
    didClose = true;
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
  };
  ad->RewardedVideoAdActivityDestroyed = [this] {
    if (didClose) return;
    log::debug("Rewarded video activity destroyed without being closed first.");
    log::debug("Game should resume. User should not get a reward.");
  };
  // Comes last, so that the handlers are in place before any result can arrive.
  ad->LoadAd();
}

void R_FacebookAds::ShowAds() {
  // Cleared on show, so the next LoadAds() does not return early.
  hasAd = false;
  if (rewardedVideoAd) rewardedVideoAd->Show();
}

}  // namespace pd
