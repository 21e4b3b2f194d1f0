#include "game/mission/LevelComplete.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundController.h"
#include "game/mission/GameData.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

namespace pd {

PD_REGISTER(LevelComplete) {
  r.field("CashReward", &LevelComplete::CashReward)
      .field("Button1", &LevelComplete::Button1)
      .field("Button2", &LevelComplete::Button2)
      .field("soundController", &LevelComplete::soundController)
      .op("Delayads", &LevelComplete::Delayads)
      .op("DelayAds", &LevelComplete::DelayAds)
      .op("Delaybuttons", &LevelComplete::Delaybuttons);
}

void LevelComplete::onEnabled() {
  if (chainStarted_) return;
  chainStarted_ = true;
  // One panel serves all the levels, so no authored figure can be right: an empty one shows the level's reward.
  Text* cash = CashReward.get();
  if (GameData* data = GameData::Instance(); cash && cash->text.empty() && data && !data->Missions.empty()) {
    const auto& levels = data->getSelectedMission(0).Levels;
    int n = PrefsStore::instance().GetInt("SelectedLevel");
    if (n >= 0 && n < int(levels.size())) cash->setText(std::to_string(levels[size_t(n)].getReward()));
  }
  soundController = SoundController::find();
  invoke("Delayads", 2);
}

void LevelComplete::Delayads() {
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
  if (auto* s = soundController.get()) s->RewardSoundPlay();
}

}  // namespace pd
