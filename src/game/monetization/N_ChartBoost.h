#pragma once
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

/// The Chartboost interstitial; it learns of cached ads from the mediation controller's events.
class N_ChartBoost : public IAds {
 public:
  /// The one adapter, made on first use.
  static N_ChartBoost& Instance();
  /// Drops the adapter; the next Instance() makes a new one (a new engine run in the same process).
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  /// An interstitial is cached (set by the controller's Chartboost handlers).
  /// An ad is ready.
  bool hasAd = false;

 private:
  N_ChartBoost() = default;
  static std::unique_ptr<N_ChartBoost> _instance;
};

}  // namespace pd
