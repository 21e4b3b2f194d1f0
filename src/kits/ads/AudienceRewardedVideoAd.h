#pragma once
#include "engine/core/Ref.h"
#include "kits/ads/AdUnit.h"

#include <functional>
#include <memory>
#include <string>

namespace pd {

class SceneObject;

/// An Audience Network rewarded video for one placement, with its seven events.
class AudienceRewardedVideoAd : public std::enable_shared_from_this<AudienceRewardedVideoAd> {
 public:
  /// An ad object for a rewarded placement; make it with std::make_shared.
  explicit AudienceRewardedVideoAd(std::string placementId);
  ~AudienceRewardedVideoAd();
  AudienceRewardedVideoAd(const AudienceRewardedVideoAd&) = delete;
  AudienceRewardedVideoAd& operator=(const AudienceRewardedVideoAd&) = delete;

  /// The video loaded.
  std::function<void()> RewardedVideoAdDidLoad;
  /// The load failed, with the network's error text.
  std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
  /// The network's server confirmed the reward.
  std::function<void()> RewardedVideoAdDidSucceed;
  /// The server refused the reward or did not answer.
  std::function<void()> RewardedVideoAdDidFail;
  /// The video went on screen.
  std::function<void()> RewardedVideoAdWillLogImpression;
  /// The player closed the video.
  std::function<void()> RewardedVideoAdDidClose;
  /// The ad's screen went away (after a close, or on its own when the video could not play).
  std::function<void()> RewardedVideoAdActivityDestroyed;

  /// Ties the callbacks to a scene object: once it is gone they are dropped.
  void Register(SceneObject& host);
  /// Starts loading.
  void LoadAd();
  /// Loaded and not yet shown.
  bool IsValid();
  /// Plays the video; false when it is not loaded (or another ad is up).
  bool Show();
  /// Releases the ad: nothing more is heard from it.
  void Dispose();
  /// Whether the ad object was released.
  bool disposed() const { return disposed_; }

 private:
  void post(std::function<void(AudienceRewardedVideoAd&)> fn);
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  bool disposed_ = false;
};

}  // namespace pd
