#include "game/mission/LevelFailed.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/mission/GameData.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

#include <string>

namespace pd {

PD_REGISTER(LevelFailed) {
  r.field("CashReward", &LevelFailed::CashReward)
      .field("Button1", &LevelFailed::Button1)
      .field("Button2", &LevelFailed::Button2)
      .op("Delayads", &LevelFailed::Delayads)
      .op("DelayAds", &LevelFailed::DelayAds)
      .op("Delaybuttons", &LevelFailed::Delaybuttons);
}

void LevelFailed::onEnabled() {
  if (GameData* data = GameData::Instance(); data && !data->Missions.empty()) {
    const auto& levels = data->getSelectedMission(0).Levels;
    int n = PrefsStore::instance().GetInt("SelectedLevel");
    if (n >= 0 && n < int(levels.size()))
      if (auto* t = CashReward.get()) t->setText(std::to_string(levels[size_t(n)].getReward() / 2));
  }
  log::debug("levelFailed");
  invoke("Delayads", 2);
}

void LevelFailed::Delayads() {
  invoke("DelayAds", 2);
  invoke("Delaybuttons", 3);
}

void LevelFailed::DelayAds() {
  FbLogger::Instance().logEvent("SA LevelFail");
  Monotization::ShowAds();
}

void LevelFailed::Delaybuttons() {
  if (auto* b = Button1.get()) b->setInteractable(true);
  if (auto* b = Button2.get()) b->setInteractable(true);
}

}  // namespace pd
