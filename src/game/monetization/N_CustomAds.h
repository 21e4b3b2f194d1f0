#pragma once
#include "game/monetization/AdsAdapter.h"

namespace pd {

/// The in-house placeholder: ready after any load request, shows nothing.
class N_CustomAds : public FlaggedAds<N_CustomAds> {
 public:
  void LoadAds() override;
  void ShowAds() override;

 private:
  friend class NetworkFactory;
  N_CustomAds() = default;
};

}  // namespace pd
