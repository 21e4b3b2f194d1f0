#pragma once
#include "engine/core/Ref.h"
#include "game/monetization/IAds.h"

#include <memory>

namespace pd {

class AudienceRewardedVideoAd;
class SceneObject;

/// The Audience Network rewarded video. One view grants at most one reward, whichever of its impression
/// and its server validation comes first.
class R_FacebookAds : public IAds {
 public:
  /// The one adapter (made and the SDK initialised on first use); `host` becomes its host object.
  static R_FacebookAds& Instance(SceneObject& host);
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
  /// The current ad object was closed.
  bool didClose = false;
  /// The latest ad object.
  std::shared_ptr<AudienceRewardedVideoAd> rewardedVideoAd;
  /// The host object of the latest caller.
  Ref<SceneObject> _gameobject;

 private:
  R_FacebookAds() = default;
  void reward();
  bool rewarded_ = false;  // the current view has granted its reward
  static std::unique_ptr<R_FacebookAds> _instance;
};

}  // namespace pd
