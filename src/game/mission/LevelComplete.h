#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

class Button;
class SoundController;
class Text;

/// The level-complete panel: requests an interstitial 4 s after it opens and enables its buttons at 5 s.
class LevelComplete : public Component {
  PD_COMPONENT(LevelComplete)
 public:
  Ref<Text> CashReward;
  Ref<Button> Button1;
  Ref<Button> Button2;
  Ref<SoundController> soundController;

  void Delayads();
  void DelayAds();
  void Delaybuttons();

  void onEnabled() override;

 private:
  bool chainStarted_ = false;
};

}  // namespace pd
