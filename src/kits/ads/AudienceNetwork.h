#pragma once
#include "engine/core/Ref.h"
#include "kits/ads/AdUnit.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pd {

class SceneObject;

/// The Audience Network SDK (simulated): initialisation and the form of its placement ids.
class AudienceNetwork {
 public:
  static void Initialize();
  /// Times Initialize ran in this session.
  static int initializeCalls();
  /// A placement id reads "APPID_PLACEMENT": 15 digits, an underscore, 15 digits.
  static bool validPlacementId(std::string_view id);
};

/// An Audience Network interstitial for one placement. Its callbacks reach the game on the frame thread,
/// and only while the object it was registered with lives.
class AudienceInterstitialAd : public std::enable_shared_from_this<AudienceInterstitialAd> {
 public:
  explicit AudienceInterstitialAd(std::string placementId);
  ~AudienceInterstitialAd();
  AudienceInterstitialAd(const AudienceInterstitialAd&) = delete;
  AudienceInterstitialAd& operator=(const AudienceInterstitialAd&) = delete;

  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClose;

  /// Ties the callbacks to a scene object: once it is gone they are dropped.
  void Register(SceneObject& host);
  void LoadAd();
  /// Loaded and not yet shown.
  bool IsValid();
  /// Puts the ad on screen; false when it is not loaded (or another ad is up).
  bool Show();
  /// Releases the ad: nothing more is heard from it.
  void Dispose();
  bool disposed() const { return disposed_; }
  const std::string& placementId() const { return placementId_; }

 private:
  void post(std::function<void(AudienceInterstitialAd&)> fn);
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  bool disposed_ = false;
};

/// An Audience Network rewarded video for one placement, with its seven events.
class AudienceRewardedVideoAd : public std::enable_shared_from_this<AudienceRewardedVideoAd> {
 public:
  explicit AudienceRewardedVideoAd(std::string placementId);
  ~AudienceRewardedVideoAd();
  AudienceRewardedVideoAd(const AudienceRewardedVideoAd&) = delete;
  AudienceRewardedVideoAd& operator=(const AudienceRewardedVideoAd&) = delete;

  std::function<void()> RewardedVideoAdDidLoad;
  std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
  /// The network's server confirmed the reward.
  std::function<void()> RewardedVideoAdDidSucceed;
  /// The server refused the reward or did not answer.
  std::function<void()> RewardedVideoAdDidFail;
  std::function<void()> RewardedVideoAdWillLogImpression;
  std::function<void()> RewardedVideoAdDidClose;
  /// The ad's screen went away (after a close, or on its own when the video could not play).
  std::function<void()> RewardedVideoAdActivityDestroyed;

  void Register(SceneObject& host);
  void LoadAd();
  bool IsValid();
  bool Show();
  void Dispose();
  bool disposed() const { return disposed_; }

 private:
  void post(std::function<void(AudienceRewardedVideoAd&)> fn);
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  bool disposed_ = false;
};

/// Banner sizes the network serves.
enum class AudienceAdSize { BannerHeight50, BannerHeight90 };
/// Where a banner view sits.
enum class AudienceAdPosition { Top, Bottom };

/// An Audience Network banner view: loads, then shows as a strip across the screen until disposed.
class AudienceAdView : public std::enable_shared_from_this<AudienceAdView> {
 public:
  AudienceAdView(std::string placementId, AudienceAdSize size);
  ~AudienceAdView();
  AudienceAdView(const AudienceAdView&) = delete;
  AudienceAdView& operator=(const AudienceAdView&) = delete;

  std::function<void()> AdViewDidLoad;
  std::function<void(const std::string& error)> AdViewDidFailWithError;
  std::function<void()> AdViewWillLogImpression;
  std::function<void()> AdViewDidClick;

  void Register(SceneObject& host);
  void LoadAd();
  /// Shows the loaded banner; false when it has not loaded.
  bool Show(AudienceAdPosition position);
  /// Takes the banner off the screen and releases it.
  void Dispose();
  bool shown() const { return strip_ != 0; }
  bool disposed() const { return disposed_; }

 private:
  void post(std::function<void(AudienceAdView&)> fn);
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  uint64_t strip_ = 0;
  bool disposed_ = false;
};

}  // namespace pd
