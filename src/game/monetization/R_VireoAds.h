#pragma once
#include "game/monetization/AdsAdapter.h"
#include "kits/ads/VireoAds.h"

#include <string>

namespace pd {

/// The Vireo ad network's rewarded placement; a video watched to its end broadcasts the reward. The
/// interstitial adapter starts the SDK, so this one has nothing to start.
class R_VireoAds : public FlaggedAds<R_VireoAds> {
 public:
  void LoadAds() override;
  void ShowAds() override;
  /// Asks the SDK, and keeps the answer in `hasAd`.
  bool IsAviableIntersitial() override;
  /// How a show ended, from the SDK.
  void HandleShowResult(ShowResult result);

  /// The rewarded placement.
  std::string myPlacementId = "rewardedVideo";

 private:
  friend class NetworkFactory;
  R_VireoAds() = default;
};

}  // namespace pd
