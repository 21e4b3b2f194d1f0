/*
 * Requests the banner, then starts a routine that waits for timedPhase to finish before it loads
 * the menu, so the wait does not block onStart.
 */
#include "game/frontend/loding.h"
#include "engine/core/Registry.h"
#include "game/core/SceneIndex.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/monetization/Monotization.h"

namespace pd {

PD_REGISTER(loding) {
  r.PD_FIELD(loding, slider).PD_FIELD(loding, progressText).op("LoadLevel", &loding::LoadLevel);
}

void loding::onStart() {
  Monotization::ShowBannerAd();
  startRoutine(run());
}

Routine loding::run() {
  co_await timedPhase();
  LoadLevel(sceneIndex::Menu);
}

}  // namespace pd
