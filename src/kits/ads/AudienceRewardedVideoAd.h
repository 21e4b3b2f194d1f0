#pragma once
#include "kits/ads/AudienceAdObject.h"

#include <functional>
#include <string>

namespace pd {

/// An Audience Network rewarded video for one placement, with its seven events.
class AudienceRewardedVideoAd : public AudienceAdObject<AudienceRewardedVideoAd> {
 public:
  /// An ad object for a rewarded placement; make it with std::make_shared.
  explicit AudienceRewardedVideoAd(std::string placementId);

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

  /// Starts loading.
  void LoadAd();
  /// Plays the video; false when it is not loaded (or another ad is up).
  bool Show();
};

}  // namespace pd
