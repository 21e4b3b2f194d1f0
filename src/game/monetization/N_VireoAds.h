#pragma once
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

/// The Vireo ad network's default placement as an interstitial.
class N_VireoAds : public IAds {
 public:
  /// The one adapter, made on first use (and initialised then).
  static N_VireoAds& Instance();
  /// Drops the adapter; the next Instance() makes a new one (a new engine run in the same process).
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  /// An ad is ready.
  bool hasAd = false;

 private:
  N_VireoAds() = default;
  static std::unique_ptr<N_VireoAds> _instance;
};

}  // namespace pd
