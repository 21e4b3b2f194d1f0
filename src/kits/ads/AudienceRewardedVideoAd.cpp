#include "kits/ads/AudienceRewardedVideoAd.h"

#include "engine/core/SceneObject.h"
#include "engine/settings/Settings.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AudienceNetwork.h"
#include "kits/ads/AudienceNetworkEvents.h"

namespace pd {

AudienceRewardedVideoAd::AudienceRewardedVideoAd(std::string placementId)
    : placementId_(std::move(placementId)), unit_(audience::kName, "Rewarded video", "ads.networks.audience.rewarded") {}
AudienceRewardedVideoAd::~AudienceRewardedVideoAd() = default;

void AudienceRewardedVideoAd::Register(SceneObject& host) { host_ = &host; }

void AudienceRewardedVideoAd::post(std::function<void(AudienceRewardedVideoAd&)> fn) {
  audience::postFor(*this, host_, std::move(fn));
}

void AudienceRewardedVideoAd::LoadAd() {
  if (disposed_) return;
  audience::loadFor(*this, AudienceNetwork::validPlacementId(placementId_), unit_, host_, &AudienceRewardedVideoAd::RewardedVideoAdDidLoad,
                    &AudienceRewardedVideoAd::RewardedVideoAdDidFailWithError);
}

bool AudienceRewardedVideoAd::IsValid() { return !disposed_ && unit_.ready(); }

bool AudienceRewardedVideoAd::Show() {
  if (disposed_ || !unit_.ready()) return false;
  if (unit_.behaviour().outcome == AdOutcome::Failed) {
    // The video could not play: its screen goes away without a close.
    unit_.clear();
    post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdActivityDestroyed); });
    return true;
  }
  // "validated" (the server confirms), "rejected" (it refuses) or "none" (it never answers).
  const std::string validation = Settings::instance().getString("ads.networks.audience.rewarded.validation", "validated");
  const bool shown = unit_.show(
      true,
      [this](AdOutcome) {
        post([](AudienceRewardedVideoAd& a) {
          audience::fire(a.RewardedVideoAdDidClose);
          audience::fire(a.RewardedVideoAdActivityDestroyed);
        });
      },
      [this, validation] {
        if (validation == "validated") post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdDidSucceed); });
        else if (validation == "rejected") post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdDidFail); });
      });
  if (shown) post([](AudienceRewardedVideoAd& a) { audience::fire(a.RewardedVideoAdWillLogImpression); });
  return shown;
}

void AudienceRewardedVideoAd::Dispose() {
  disposed_ = true;
  unit_.clear();
}

}  // namespace pd
