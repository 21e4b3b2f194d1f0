#pragma once
#include "game/monetization/AdsAdapter.h"

namespace pd {

/// The IronSource interstitial; the SDK starts when the adapter is made.
class N_IronSorce : public AdsAdapter<N_IronSorce> {
 public:
  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  static constexpr bool kStartsWhenMade = true;

 private:
  friend class NetworkFactory;
  N_IronSorce() = default;
};

}  // namespace pd
