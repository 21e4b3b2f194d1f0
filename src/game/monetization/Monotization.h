#pragma once

namespace pd {

/// The game's one door to advertising. Each call finds the scene object named "AdsController" or
/// "BannerController" and sends it a message by name; with no such object the request is dropped.
class Monotization {
 public:
  /// Preloads an interstitial, then rewarded videos.
  static void LoadAds();
  /// Shows an interstitial.
  static void ShowAds();
  /// Shows an interstitial from a network other than the Audience Network.
  static void ShowAdsNonFB();
  /// Preloads rewarded videos.
  static void LoadRewardAds();
  /// Plays a rewarded video.
  static void ShowRewardAds();
  /// Shows the banner.
  static void ShowBannerAd();
  /// Hides the banner.
  static void HideBannerAd();
  /// Hands a finished rewarded video's reward to the game.
  static void BroadcastReward();

  /// Sends `message` to the active object named `target`; false when there is none.
  static bool send(const char* target, const char* message);
};

}  // namespace pd
