/*
 * Plays music and one-shot sounds for whoever finds the controller through the static lookup.
 * Public methods pick a clip and a switch, then pass through one of three private paths: looping
 * music, plain one-shots, or interface clicks limited to one a frame. The switches are read when a
 * sound is requested, so changing one does not touch what is already playing.
 */
#include "game/frontend/SoundController.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/frontend/Constant.h"

namespace pd {

PD_REGISTER(SoundController) {
  r.PD_FIELD(SoundController, menuMusic)
      .PD_FIELD(SoundController, ingameMusic)
      .PD_FIELD(SoundController, btnClickSound)
      .PD_FIELD(SoundController, playButtonClick)
      .PD_FIELD(SoundController, rewardSound)
      .PD_FIELD(SoundController, gameOverMusic)
      .PD_FIELD(SoundController, gameComplete)
      .PD_FIELD(SoundController, cashCountSound)
      .PD_FIELD(SoundController, checkPointSound)
      .PD_FIELD(SoundController, audioLoop)
      .PD_FIELD(SoundController, audioPlayOneShoot)
      .op("MenuMusicPlay", &SoundController::MenuMusicPlay)
      .op("InGamePlay", &SoundController::InGamePlay)
      .op("StopMusicPlay", &SoundController::StopMusicPlay)
      .op("ButtonClickPlay", &SoundController::ButtonClickPlay)
      .op("PlayButtonClickPlay", &SoundController::PlayButtonClickPlay)
      .op("RewardSoundPlay", &SoundController::RewardSoundPlay)
      .op("GameOverSound", &SoundController::GameOverSound)
      .op("GameComplete", &SoundController::GameComplete)
      .op("CashCountSound", &SoundController::CashCountSound)
      .op("CheckPointSound", &SoundController::CheckPointSound);
}

SoundController* SoundController::find() {
  if (auto* s = instance_.get()) return s;
  return Engine::current().world().findComponent<SoundController>();
}

// The first controller claims the static reference and is kept across scene loads; a later one,
// arriving with a reloaded scene, destroys its own object.
void SoundController::onCreated() {
  if (!instance_) {
    Engine::current().world().markPersistent(object());
    instance_ = this;
  } else if (instance_.get() != this) {
    Engine::current().world().destroy(&object());
  }
}

void SoundController::playMusic(const std::string& clip) {
  // Only starting is gated: whoever switches music off must also call StopMusicPlay, as the
  // settings pop-up does.
  if (!Constant::IsMusicOn()) return;
  if (auto* src = audioLoop.get()) {
    src->clip = clip;
    src->Play();
  }
}

void SoundController::oneShot(const std::string& clip, bool gate) {
  if (!gate || clip.empty()) return;
  if (auto* src = audioPlayOneShoot.get()) src->PlayOneShot(clip, 1.0f);
}

void SoundController::MenuMusicPlay() { playMusic(menuMusic); }
void SoundController::InGamePlay() {
  // Stopping first matters when music is off: playMusic then returns early, and the old track must
  // still end.
  StopMusicPlay();
  playMusic(ingameMusic);
}
void SoundController::StopMusicPlay() {
  if (auto* src = audioLoop.get()) src->Stop();
}
void SoundController::interfaceClick(const std::string& clip) {
  const uint64_t frame = Time::frameCount();
  if (frame == lastClickFrame_ || !Constant::IsSoundOn() || clip.empty()) return;
  // Recorded only once a click will be played, so the first playable clip of a frame wins and a
  // muted or empty one does not use the frame up.
  lastClickFrame_ = frame;
  oneShot(clip, true);
}

void SoundController::ButtonClickPlay() { interfaceClick(btnClickSound); }
void SoundController::PlayButtonClickPlay() { interfaceClick(playButtonClick); }
void SoundController::RewardSoundPlay() { oneShot(rewardSound, Constant::IsSoundOn()); }
// This and the three below follow the music switch, while the reward sound follows the sound
// switch.
void SoundController::GameOverSound() { oneShot(gameOverMusic, Constant::IsMusicOn()); }
void SoundController::GameComplete() { oneShot(gameComplete, Constant::IsMusicOn()); }
void SoundController::CashCountSound() { oneShot(cashCountSound, Constant::IsMusicOn()); }
void SoundController::CheckPointSound() { oneShot(checkPointSound, Constant::IsMusicOn()); }

}  // namespace pd
