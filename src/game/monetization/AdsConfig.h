#pragma once
#include "game/monetization/NetworkType.h"

#include <deque>
#include <string>

namespace pd {

/// The ad configuration: the two mediation orders and the networks' identifiers, all from the "ads"
/// settings section.
class AdsConfig {
 public:
  /// The interstitial order (a fresh list each call).
  static std::deque<NetworkType> NetWorks();
  /// The rewarded-video order.
  static std::deque<NetworkType> RewardsNetWorks();

  /// Audience Network placement of the banner.
  static std::string FacebookAdID_Banner();
  /// Audience Network placement of the interstitial.
  static std::string FacebookAdID();
  /// Audience Network placement of the rewarded video.
  static std::string FacebookAdID_Rewards();
  /// Game id of the Vireo ad network.
  static std::string VireoAdAdID();
  /// IronSource app key.
  static std::string IronSource();
  /// Address of the privacy-policy page.
  static std::string privacyLink();
  /// Shortest time between two interstitials in seconds of real time; 0 lets every request through.
  static float minInterstitialInterval();
};

}  // namespace pd
