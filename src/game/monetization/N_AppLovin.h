#pragma once
#include "game/monetization/AdsAdapter.h"

namespace pd {

/// The AppLovin interstitial; the SDK starts when the adapter is made.
class N_AppLovin : public AdsAdapter<N_AppLovin> {
 public:
  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  static constexpr bool kStartsWhenMade = true;

 private:
  friend class NetworkFactory;
  N_AppLovin() = default;
};

}  // namespace pd
