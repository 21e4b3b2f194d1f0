#pragma once
#include "engine/core/SceneObject.h"

#include <string>

namespace pd {

class Button;
class Text;

/// The objective panel shown before play: the level's objective and reward, and a close button.
class LevelObjective : public Component {
  PD_COMPONENT(LevelObjective)
 public:
  Ref<SceneObject> _panel;
  Ref<Text> _objectiveTxt;
  Ref<Text> _rewardTxt;
  Ref<Button> CloseBtn;

  /// Fills in the objective and the reward (the level number is not shown).
  void setObjectivePanel(std::string obj, std::string reward, int levelNo);
  /// Hides the panel.
  void ClosingPanel();

  void onEnabled() override;
};

}  // namespace pd
