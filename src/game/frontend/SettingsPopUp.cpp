#include "game/frontend/SettingsPopUp.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/frontend/Constant.h"
#include "game/frontend/SoundController.h"

namespace pd {

PD_REGISTER(SettingsPopUp) {
  r.PD_FIELD(SettingsPopUp, btnImgList)
      .PD_FIELD(SettingsPopUp, soundImg)
      .PD_FIELD(SettingsPopUp, musicImg)
      .PD_FIELD(SettingsPopUp, soundController)
      .op("SoundBtnClick", &SettingsPopUp::SoundBtnClick)
      .op("MusicBtnClick", &SettingsPopUp::MusicBtnClick)
      .op("CloseBtnClick", &SettingsPopUp::CloseBtnClick)
      .op("UI_Update", &SettingsPopUp::UI_Update);
}

void SettingsPopUp::onCreated() {
  soundController = SoundController::find();
  // The icons start from the saved switches, so a player who muted the game does not see it as on.
  UI_Update();
}

void SettingsPopUp::click() {
  if (auto* s = soundController.get()) s->ButtonClickPlay();
}

void SettingsPopUp::SoundBtnClick() {
  pref::IsSoundOn.set(Constant::IsSoundOn() ? 1 : 0);
  click();
  UI_Update();
}

void SettingsPopUp::MusicBtnClick() {
  click();
  auto* s = soundController.get();
  if (Constant::IsMusicOn()) {
    pref::IsMusicOn.set(1);
    if (s) s->StopMusicPlay();
  } else {
    pref::IsMusicOn.set(0);
    if (s) s->MenuMusicPlay();
  }
  UI_Update();
}

void SettingsPopUp::CloseBtnClick() {
  click();
  object().setActive(false);
}

void SettingsPopUp::UI_Update() {
  auto icon = [this](size_t i) { return i < btnImgList.size() ? btnImgList[i] : std::string(); };
  if (auto* img = soundImg.get()) img->sprite = icon(Constant::IsSoundOn() ? 0 : 1);
  if (auto* img = musicImg.get()) img->sprite = icon(Constant::IsMusicOn() ? 2 : 3);
  tintFace(soundImg.get(), Constant::IsSoundOn(), soundFace_);
  tintFace(musicImg.get(), Constant::IsMusicOn(), musicFace_);
}

// The button under a switch's icon: its own colour while on, dimmed while off, so the state reads at a glance.
void SettingsPopUp::tintFace(UiImage* icon, bool on, std::optional<glm::vec4>& authored) {
  SceneObject* button = icon ? icon->object().parent() : nullptr;
  auto* face = button ? button->getComponent<UiImage>() : nullptr;
  if (!face) return;
  if (!authored) authored = face->color;
  face->color = on ? *authored : glm::vec4(glm::vec3(*authored) * 0.45f, authored->a);
}

}  // namespace pd
