#pragma once
#include "game/monetization/IAds.h"
#include "kits/ads/VireoAds.h"

#include <memory>
#include <string>

namespace pd {

/// The Vireo ad network's rewarded placement; a video watched to its end broadcasts the reward.
class R_VireoAds : public IAds {
 public:
  /// The one adapter, made on first use.
  static R_VireoAds& Instance();
  /// Drops the adapter (a new engine run in the same process).
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;
  /// How a show ended, from the SDK.
  void HandleShowResult(ShowResult result);

  /// The placement was ready when last asked.
  bool hasAd = false;
  /// The rewarded placement, "rewardedVideo".
  std::string myPlacementId;

 private:
  R_VireoAds() = default;
  static std::unique_ptr<R_VireoAds> _instance;
};

}  // namespace pd
