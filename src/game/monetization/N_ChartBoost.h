#pragma once
#include "game/monetization/AdsAdapter.h"

namespace pd {

/// The Chartboost interstitial; `hasAd` is set by the mediation controller's Chartboost handlers when one is cached.
class N_ChartBoost : public FlaggedAds<N_ChartBoost> {
 public:
  void LoadAds() override;
  void ShowAds() override;

 private:
  friend class NetworkFactory;
  N_ChartBoost() = default;
};

}  // namespace pd
