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

}  // namespace pd
