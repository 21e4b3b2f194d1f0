/*
 * Fills the objective panel with text handed in by its caller and closes it from its button, which
 * is wired up again each time the panel is enabled.
 */
#include "game/mission/LevelObjective.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace pd {

PD_REGISTER(LevelObjective) {
  r.PD_FIELD(LevelObjective, _panel)
      .PD_FIELD(LevelObjective, _objectiveTxt)
      .PD_FIELD(LevelObjective, _rewardTxt)
      .PD_FIELD(LevelObjective, CloseBtn)
      .op("ClosingPanel", &LevelObjective::ClosingPanel);
}

void LevelObjective::onEnabled() {
  if (auto* b = CloseBtn.get()) {
    // Without this, each reopening would add another listener.
    b->onClick.removeAllListeners();
    // The listener holds a handle and checks it, so a click after this component is gone does
    // nothing.
    Ref<LevelObjective> self(this);
    b->onClick.addListener([self] {
      if (auto* s = self.get()) s->ClosingPanel();
    });
  }
}

void LevelObjective::setObjectivePanel(std::string obj, std::string reward, int levelNo) {
  (void)levelNo;
  if (auto* t = _objectiveTxt.get()) t->setText(std::move(obj));
  if (auto* t = _rewardTxt.get()) t->setText(std::move(reward));
}

void LevelObjective::ClosingPanel() { object().setActive(false); }

}  // namespace pd
