/*
 * Runs the timed sequence of a lost level: lock the buttons, show the reduced reward, request the
 * ad, then unlock the buttons. The delayed calls go by registered operation name, where "Delayads"
 * schedules both "DelayAds" and "Delaybuttons".
 */
#include "game/mission/LevelFailed.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/mission/ResultPanel.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

#include <string>

namespace pd {

PD_REGISTER(LevelFailed) {
  r.PD_FIELD(LevelFailed, CashReward)
      .PD_FIELD(LevelFailed, Button1)
      .PD_FIELD(LevelFailed, Button2)
      .op("Delayads", &LevelFailed::Delayads)
      .op("DelayAds", &LevelFailed::DelayAds)
      .op("Delaybuttons", &LevelFailed::Delaybuttons);
}

void LevelFailed::onEnabled() {
  ResultPanel::setButtons(object(), false);
  // Integer division drops the remainder: a reward of 75 shows 37. Without a level record the
  // authored text stays.
  if (const Level* played = ResultPanel::levelPlayed())
    if (auto* t = CashReward.get()) t->setText(std::to_string(played->getReward() / 2));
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
  ResultPanel::setButtons(object(), true);
}

}  // namespace pd
