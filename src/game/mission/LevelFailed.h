#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

class Button;
class Text;

/// The level-failed panel: shows half the level's reward, requests an interstitial at 4 s and enables its
/// buttons at 5 s, every time it opens.
class LevelFailed : public Component {
  PD_COMPONENT(LevelFailed)
 public:
  Ref<Text> CashReward;
  Ref<Button> Button1;
  Ref<Button> Button2;

  void Delayads();
  void DelayAds();
  void Delaybuttons();

  void onEnabled() override;
};

}  // namespace pd
