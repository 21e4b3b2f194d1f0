#pragma once
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class UiImage;
class SoundController;

/// The settings pop-up: the sound and music switches with their icons.
class SettingsPopUp : public Component {
  PD_COMPONENT(SettingsPopUp)
 public:
  std::vector<std::string> btnImgList;  ///< sound on, sound off, music on, music off icons
  Ref<UiImage> soundImg;
  Ref<UiImage> musicImg;
  Ref<SoundController> soundController;

  void SoundBtnClick();
  void MusicBtnClick();
  void CloseBtnClick();
  /// Sets both icons from the switches.
  void UI_Update();

  void onCreated() override;

 private:
  void click();
};

}  // namespace pd
