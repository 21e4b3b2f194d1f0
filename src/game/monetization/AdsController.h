#pragma once
#include "engine/core/SceneObject.h"
#include "game/monetization/NetworkType.h"
#include "kits/ads/Chartboost.h"

#include <deque>
#include <optional>
#include <string>

namespace pd {

class Reporting;
class Text;

/// The mediation controller on the scene object named "AdsController": initialises every listed network,
/// preloads on request and shows the first network in list order that has an ad ready. It also hears
/// Chartboost's cache, failure and completion events while it is enabled.
class AdsController : public Component {
  PD_COMPONENT(AdsController)
 public:
  /// Diagnostic output (optional).
  Ref<Text> text;

  /// The interstitial order, shared by every controller; absent until the first one starts.
  static std::optional<std::deque<NetworkType>> _NetWorks;
  /// The rewarded-video order.
  static std::optional<std::deque<NetworkType>> R_NetWorks;

  /// Preloads interstitials on every listed network.
  void LoadAd();
  /// Preloads rewarded videos on every listed network.
  void LoadAd_Rewards();
  /// Shows one interstitial from the first ready network.
  void ShowAd();
  /// As ShowAd, never from the Audience Network.
  void ShowAdNonFB();
  /// Shows one rewarded video from the first ready network.
  void ShowAd_Reward();
  /// Whether a rewarded video would play now: ads are on and a network of the rewarded order has one ready.
  bool HasRewardedVideo();
  /// Writes each interstitial network's readiness to the debug log.
  void printQueuePeek();
  /// Appends a diagnostic line to `text`.
  void Show(const std::string& msg);
  /// Writes the ad call report to the debug log.
  void printReport();

  // Chartboost events.
  /// An interstitial finished caching: Chartboost is ready for the next walk.
  void didCacheInterstitial(const std::string& location);
  /// An interstitial failed to load; the diagnostic line names the error.
  void didFailToLoadInterstitial(const std::string& location, CBImpressionError error);
  /// A rewarded video failed to load.
  void didFailToLoadRewardedVideo(const std::string& location, CBImpressionError error);
  /// A rewarded video finished caching.
  void didCacheRewardedVideo(const std::string& location);
  /// A rewarded video was watched to its end: the reward goes to the game.
  void didCompleteRewardedVideo(const std::string& location, int reward);

  /// The record of every initialise, load and show call the controllers made.
  static Reporting& reporting();
  /// Forgets the shared orders, the report and the interstitial pacing (a new engine run in the same process).
  static void clearShared();

  void onStart() override;
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  static bool adsOff();
  static const std::deque<NetworkType>& queue(bool rewarded);
  void walk(bool rewarded, bool skipFacebook);
  void unsubscribe();
  uint64_t subscription_ = 0;
};

}  // namespace pd
