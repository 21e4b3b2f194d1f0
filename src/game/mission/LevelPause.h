#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

class Slider;
class Text;

/// The pause panel with the aim-sensitivity slider.
class LevelPause : public Component {
  PD_COMPONENT(LevelPause)
 public:
  Ref<Object> mouseLook;  ///< the kit's look component, looked up each time the panel opens
  Ref<Slider> SenSlider;
  Ref<Text> senTxt;
  float currentSen = 0;

  /// The slider moved: saves the sensitivity, shows it with one decimal and gives it to the look component.
  void updateSliderValue(float value);

  void onEnabled() override;
};

}  // namespace pd
