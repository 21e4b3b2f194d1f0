#pragma once
#include "engine/core/Ref.h"
#include "kits/ads/AdUnit.h"

#include <functional>
#include <memory>
#include <string>

namespace pd {

class SceneObject;

/// An Audience Network interstitial for one placement. Its callbacks reach the game on the frame thread,
/// and only while the object it was registered with lives.
class AudienceInterstitialAd : public std::enable_shared_from_this<AudienceInterstitialAd> {
 public:
  /// An ad object for an interstitial placement; make it with std::make_shared.
  explicit AudienceInterstitialAd(std::string placementId);
  ~AudienceInterstitialAd();
  AudienceInterstitialAd(const AudienceInterstitialAd&) = delete;
  AudienceInterstitialAd& operator=(const AudienceInterstitialAd&) = delete;

  /// The ad loaded.
  std::function<void()> InterstitialAdDidLoad;
  /// The load failed, with the network's error text.
  std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
  /// The ad went on screen.
  std::function<void()> InterstitialAdWillLogImpression;
  /// The ad was closed.
  std::function<void()> InterstitialAdDidClose;

  /// Ties the callbacks to a scene object: once it is gone they are dropped.
  void Register(SceneObject& host);
  /// Starts loading.
  void LoadAd();
  /// Loaded and not yet shown.
  bool IsValid();
  /// Puts the ad on screen; false when it is not loaded (or another ad is up).
  bool Show();
  /// Releases the ad: nothing more is heard from it.
  void Dispose();
  /// Whether the ad object was released.
  bool disposed() const { return disposed_; }
  /// The placement it was made for.
  const std::string& placementId() const { return placementId_; }

 private:
  void post(std::function<void(AudienceInterstitialAd&)> fn);
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  bool disposed_ = false;
};

}  // namespace pd
