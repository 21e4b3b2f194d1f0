#pragma once
#include "engine/core/SceneObject.h"

#include <vector>

namespace pd {

class StoreUIManager;
class UIManager;

/// Rewards paid by rewarded videos: a watch-video button first asks for its reward (which stays pending), then
/// plays a video; a video watched to the end pays every pending reward at once. Lives on the "AdsController"
/// object beside the mediation controller, where a completed video's `HandleShowResult` message arrives.
class VireoRewardedVideoCalling : public Component {
  PD_COMPONENT(VireoRewardedVideoCalling)
 public:
  bool menuVideo = false;    ///< +100 cash pending
  bool levelsVideo = false;  ///< the next level pending
  bool gunsVideo1 = false;   ///< MP5
  bool gunsVideo2 = false;   ///< AK-47
  bool gunsVideo3 = false;   ///< M4 rifle
  bool gunsVideo4 = false;   ///< shotgun
  bool gunsVideo5 = false;   ///< sniper rifle
  Ref<StoreUIManager> mStoreUIManager;
  Ref<UIManager> mUimanager;
  std::vector<Ref<SceneObject>> rewardBtn;  ///< watch-video buttons: MP5, AK-47, M4 rifle, shotgun, sniper rifle
  /// Shown for a moment when a watch-video button finds no video to play, so the tap is never met by nothing.
  Ref<SceneObject> noVideoNotice;
  /// Flashed with the reward sound when a video pays cash (the cash bar's flash).
  Ref<SceneObject> cashFlash;

  /// Cash a menu video pays.
  static constexpr int kMenuVideoCash = 100;

  void menuVideos();
  void levelsVideos();
  void mp5();
  void ak47();
  void m416();
  void shootgun();
  void sniper();
  void ShowRewardedAd();
  void HandleShowResult();
  void lockBtnDisable();
  void hideNoVideoNotice();

  void onStart() override;

 private:
  void hideButton(size_t slot);
};

}  // namespace pd
