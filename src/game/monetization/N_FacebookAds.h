#pragma once
#include "game/monetization/AudienceAds.h"

#include <memory>

namespace pd {

class AudienceInterstitialAd;

/// The Audience Network interstitial.
class N_FacebookAds : public AudienceAds<N_FacebookAds> {
 public:
  /// Creates a fresh ad object (releasing the previous one) and loads it, unless one is loaded.
  void LoadAds() override;
  void ShowAds() override;

  /// The latest ad object.
  std::shared_ptr<AudienceInterstitialAd> _facebookAd;

 private:
  friend class NetworkFactory;
  N_FacebookAds() = default;
};

}  // namespace pd
