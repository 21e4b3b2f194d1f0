#pragma once
#include "kits/ads/AudienceAdObject.h"

#include <functional>
#include <string>

namespace pd {

/// An Audience Network interstitial for one placement. Its callbacks reach the game on the frame thread,
/// and only while the object it was registered with lives.
class AudienceInterstitialAd : public AudienceAdObject<AudienceInterstitialAd> {
 public:
  /// An ad object for an interstitial placement; make it with std::make_shared.
  explicit AudienceInterstitialAd(std::string placementId);

  /// The ad loaded.
  std::function<void()> InterstitialAdDidLoad;
  /// The load failed, with the network's error text.
  std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
  /// The ad went on screen.
  std::function<void()> InterstitialAdWillLogImpression;
  /// The ad was closed.
  std::function<void()> InterstitialAdDidClose;

  /// Starts loading.
  void LoadAd();
  /// Puts the ad on screen; false when it is not loaded (or another ad is up).
  bool Show();
};

}  // namespace pd
