/*
 * Plays a rewarded video and reports its reward, close and screen removal as queued events.
 * Settings decide at show time whether the video fails to play and how the reward is validated.
 */
#include "kits/ads/AudienceRewardedVideoAd.h"

#include "engine/core/SceneObject.h"
#include "engine/settings/Settings.h"

namespace pd {

AudienceRewardedVideoAd::AudienceRewardedVideoAd(std::string placementId)
    : AudienceAdObject(std::move(placementId), "Rewarded video", "ads.networks.audience.rewarded") {}

void AudienceRewardedVideoAd::LoadAd() {
  load(&AudienceRewardedVideoAd::RewardedVideoAdDidLoad, &AudienceRewardedVideoAd::RewardedVideoAdDidFailWithError);
}

bool AudienceRewardedVideoAd::Show() {
  if (disposed() || !unit().ready()) return false;
  // Tested only after ready(), so a video that cannot play still has to be loaded first. The ad is
  // used up and true is returned, though no impression, reward or close event follows.
  if (unit().behaviour().outcome == AdOutcome::Failed) {
    // The video could not play: its screen goes away without a close.
    unit().clear();
    post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdActivityDestroyed); });
    return true;
  }
  // "validated" (the server confirms), "rejected" (it refuses) or "none" (it never answers).
  const std::string validation = Settings::instance().getString("ads.networks.audience.rewarded.validation", "validated");
  const bool shown = unit().show(
      true,
      [this](AdOutcome) {
        // Both events share one post, so their order is fixed, and the second still fires if the
        // close handler disposes the ad.
        post([](AudienceRewardedVideoAd& a) {
          audience::fire(a.RewardedVideoAdDidClose);
          audience::fire(a.RewardedVideoAdActivityDestroyed);
        });
      },
      [this, validation] {
        // Any other value, such as "none", posts nothing, so the game hears the close without a
        // verdict.
        if (validation == "validated") post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdDidSucceed); });
        else if (validation == "rejected") post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdDidFail); });
      });
  if (shown) post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdWillLogImpression); });
  return shown;
}

}  // namespace pd
