#pragma once
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

/// The in-house placeholder: ready after any load request, shows nothing.
class N_CustomAds : public IAds {
 public:
  /// The one adapter, made on first use.
  static N_CustomAds& Instance();
  /// Drops the adapter; the next Instance() makes a new one (a new engine run in the same process).
  static void release();

  void ini() override;
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  /// An ad is ready.
  bool hasAd = false;

 private:
  N_CustomAds() = default;
  static std::unique_ptr<N_CustomAds> _instance;
};

}  // namespace pd
