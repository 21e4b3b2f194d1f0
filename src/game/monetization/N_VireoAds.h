#pragma once
#include "game/monetization/AdsAdapter.h"

namespace pd {

/// The Vireo ad network's default placement as an interstitial; the SDK starts when the adapter is made.
class N_VireoAds : public FlaggedAds<N_VireoAds> {
 public:
  void LoadAds() override;
  void ShowAds() override;
  void ini() override;
  bool IsAviableIntersitial() override;

  static constexpr bool kStartsWhenMade = true;

 private:
  friend class NetworkFactory;
  N_VireoAds() = default;
};

}  // namespace pd
