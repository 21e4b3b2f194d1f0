#pragma once
#include "game/monetization/AdsAdapter.h"

namespace pd {

/// The Chartboost rewarded video; `hasAd` is set by the mediation controller's Chartboost handlers, and the reward arrives through its completed event.
class R_ChartBoost : public FlaggedAds<R_ChartBoost> {
 public:
  void LoadAds() override;
  void ShowAds() override;

 private:
  friend class NetworkFactory;
  R_ChartBoost() = default;
};

}  // namespace pd
