#pragma once
#include "engine/core/SceneObject.h"

#include <glm/vec4.hpp>

#include <optional>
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
  /// Sets both icons from the switches, and dims the button of a switch that is off.
  void UI_Update();

  void onCreated() override;

 private:
  void click();
  static void tintFace(UiImage* icon, bool on, std::optional<glm::vec4>& authored);
  std::optional<glm::vec4> soundFace_, musicFace_;  // the buttons' colours as authored (switched on)
};

}  // namespace pd
