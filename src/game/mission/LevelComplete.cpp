/*
 * Runs the timed sequence of a won level: lock the buttons, fill in the reward, request the ad,
 * then unlock the buttons and play the reward sound. The steps are chained by delayed calls that
 * use the registered operation names, so a renamed operation must change in both places.
 * "Delayads" and "DelayAds" differ only in case and are two separate steps.
 */
#include "game/mission/LevelComplete.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundController.h"
#include "game/mission/ResultPanel.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

namespace pd {

PD_REGISTER(LevelComplete) {
  r.PD_FIELD(LevelComplete, CashReward)
      .PD_FIELD(LevelComplete, Button1)
      .PD_FIELD(LevelComplete, Button2)
      .PD_FIELD(LevelComplete, soundController)
      .op("Delayads", &LevelComplete::Delayads)
      .op("DelayAds", &LevelComplete::DelayAds)
      .op("Delaybuttons", &LevelComplete::Delaybuttons);
}

void LevelComplete::onEnabled() {
  // Reopening the panel neither locks the buttons again nor requests a second ad.
  if (chainStarted_) return;
  chainStarted_ = true;
  ResultPanel::setButtons(object(), false);
  // One panel serves all the levels, so no authored figure can be right: an empty one shows the level's reward.
  if (Text* cash = CashReward.get(); cash && cash->text.empty())
    if (const Level* played = ResultPanel::levelPlayed()) cash->setText(std::to_string(played->getReward()));
  soundController = SoundController::find();
  invoke("Delayads", 2);
}

void LevelComplete::Delayads() {
  // Both delays count from here, 2 s after opening: the ad comes at 2 + 2 = 4 s, the buttons at 2
  // + 3 = 5 s.
  invoke("DelayAds", 2);
  invoke("Delaybuttons", 3);
}

void LevelComplete::DelayAds() {
  FbLogger::Instance().logEvent("SA LevelComplete");
  Monotization::ShowAds();
}

void LevelComplete::Delaybuttons() {
  if (auto* b = Button1.get()) b->setInteractable(true);
  if (auto* b = Button2.get()) b->setInteractable(true);
  ResultPanel::setButtons(object(), true);
  if (auto* s = soundController.get()) s->RewardSoundPlay();
}

}  // namespace pd
