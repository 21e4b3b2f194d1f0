#pragma once
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

/// The AppLovin interstitial.
class N_AppLovin : public IAds {
 public:
  /// The one adapter, made on first use (and initialised then).
  static N_AppLovin& Instance();
  /// Drops the adapter; the next Instance() makes a new one (a new engine run in the same process).
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

 private:
  N_AppLovin() = default;
  static std::unique_ptr<N_AppLovin> _instance;
};

}  // namespace pd
