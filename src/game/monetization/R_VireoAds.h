#pragma once
#include "game/monetization/IAds.h"
#include "kits/ads/VireoAds.h"

#include <memory>
#include <string>

namespace pd {

/// The Vireo ad network's rewarded placement; a video watched to its end broadcasts the reward.
class R_VireoAds : public IAds {
 public:
  static R_VireoAds& Instance();
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;
  /// How a show ended, from the SDK.
  void HandleShowResult(ShowResult result);

  /// The placement was ready when last asked.
  bool hasAd = false;
  std::string myPlacementId;

 private:
  R_VireoAds() = default;
  static std::unique_ptr<R_VireoAds> _instance;
};

}  // namespace pd
