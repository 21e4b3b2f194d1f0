#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string>

namespace pd {

/// The game's one sound player: music on a looping source, interface and result sounds as one-shots,
/// each gated by its switch. The first one created survives scene loads; later ones remove themselves.
class SoundController : public Component {
  PD_COMPONENT(SoundController)
 public:
  std::string menuMusic;
  std::string ingameMusic;
  std::string btnClickSound;
  std::string playButtonClick;
  std::string rewardSound;
  std::string gameOverMusic;
  std::string gameComplete;
  std::string cashCountSound;
  std::string checkPointSound;
  Ref<AudioSource> audioLoop;
  Ref<AudioSource> audioPlayOneShoot;

  /// The surviving controller, or nullptr. Callers look the controller up through this, never by scene type.
  static SoundController* instance() { return instance_.get(); }
  /// As instance(), falling back to a live controller of the current scene that is not being removed.
  static SoundController* find();

  void MenuMusicPlay();
  void InGamePlay();
  void StopMusicPlay();
  void ButtonClickPlay();
  void PlayButtonClickPlay();
  void RewardSoundPlay();
  void GameOverSound();
  void GameComplete();
  void CashCountSound();
  void CheckPointSound();

  void onCreated() override;

 private:
  void playMusic(const std::string& clip);
  void oneShot(const std::string& clip, bool gate);
  /// The interface clicks: one a frame, so a button whose operation clicks as well is heard once.
  void interfaceClick(const std::string& clip);
  uint64_t lastClickFrame_ = UINT64_MAX;
  static inline Ref<SoundController> instance_;
};

}  // namespace pd
