/*
 * Waits out the timed phase and then enters the gameplay scene through its own LoadLevel, which
 * puts the event and the ad request ahead of the base class's loading.
 */
#include "game/frontend/loding1.h"
#include "engine/core/Registry.h"
#include "game/core/SceneIndex.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

namespace pd {

PD_REGISTER(loding1) {
  r.PD_FIELD(loding1, slider)
      .PD_FIELD(loding1, progressText)
      .op("LoadLevel", &loding1::LoadLevel);
}

void loding1::onStart() {
  startRoutine(run());
  Monotization::LoadAds();  // right after the timed phase has started, not after it ends
}

void loding1::LoadLevel(int sceneIndex) {
  FbLogger::Instance().logEvent("SA Loading2");
  Monotization::ShowAdsNonFB();
  // The class name is needed: a plain LoadLevel would call this same method without end.
  LoadingScreen::LoadLevel(sceneIndex);
}

Routine loding1::run() {
  co_await timedPhase();
  LoadLevel(sceneIndex::GamePlay);
}

}  // namespace pd
