#pragma once
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

/// The Chartboost rewarded video; its reward arrives through the mediation controller's completed event.
class R_ChartBoost : public IAds {
 public:
  /// The one adapter, made on first use.
  static R_ChartBoost& Instance();
  /// Drops the adapter; the next Instance() makes a new one (a new engine run in the same process).
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  /// A rewarded video is cached (set by the controller's Chartboost handlers).
  /// An ad is ready.
  bool hasAd = false;

 private:
  R_ChartBoost() = default;
  static std::unique_ptr<R_ChartBoost> _instance;
};

}  // namespace pd
