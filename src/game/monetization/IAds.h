#pragma once

namespace pd {

/// One ad network behind the mediation controller, for one ad kind.
class IAds {
 public:
  /// Adapters are owned by NetworkFactory.
  virtual ~IAds() = default;
  /// Initialises the network.
  virtual void ini() = 0;
  /// Starts preloading one ad.
  virtual void LoadAds() = 0;
  /// Shows the ad.
  virtual void ShowAds() = 0;
  /// Whether an ad is ready to show (rewarded adapters answer this too).
  virtual bool IsAviableIntersitial() = 0;
};

}  // namespace pd
