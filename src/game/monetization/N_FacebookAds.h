#pragma once
#include "engine/core/Ref.h"
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

class AudienceInterstitialAd;
class SceneObject;

/// The Audience Network interstitial. Its ad object's callbacks are tied to the host scene object of the
/// latest caller.
class N_FacebookAds : public IAds {
 public:
  /// The one adapter (made and the SDK initialised on first use); `host` becomes its host object.
  static N_FacebookAds& Instance(SceneObject& host);
  /// Drops the adapter (a new engine run in the same process).
  static void release();
  /// Makes `host` the object its ad objects are tied to.
  void setGameOject(SceneObject& host);

  void ini() override;
  /// Creates a fresh ad object (releasing the previous one) and loads it, unless one is loaded.
  void LoadAds() override;
  void ShowAds() override;
  bool IsAviableIntersitial() override;

  /// The current ad object has loaded and not been shown.
  bool hasAd = false;
  /// The latest ad object.
  std::shared_ptr<AudienceInterstitialAd> _facebookAd;
  /// The host object of the latest caller.
  Ref<SceneObject> _gameobject;

 private:
  N_FacebookAds() = default;
  static std::unique_ptr<N_FacebookAds> _instance;
};

}  // namespace pd
