#pragma once
#include "game/monetization/AudienceAds.h"

#include <memory>

namespace pd {

class AudienceRewardedVideoAd;

/// The Audience Network rewarded video. One view grants at most one reward, whichever of its impression
/// and its server validation comes first.
class R_FacebookAds : public AudienceAds<R_FacebookAds> {
 public:
  /// Creates a fresh ad object (releasing the previous one) and loads it, unless one is loaded.
  void LoadAds() override;
  void ShowAds() override;

  /// The current ad object was closed.
  bool didClose = false;
  /// The latest ad object.
  std::shared_ptr<AudienceRewardedVideoAd> rewardedVideoAd;

 private:
  friend class NetworkFactory;
  R_FacebookAds() = default;
  void reward();
  bool rewarded_ = false;  // the current view has granted its reward
};

}  // namespace pd
