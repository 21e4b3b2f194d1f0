#pragma once
#include "game/frontend/LoadingScreen.h"

namespace pd {

/// The loading screen before a level ("Loading 1"): asks for an ad preload at once, runs the timed phase
/// (15 s), then logs "SA Loading2", requests an interstitial and loads the level scene (build index 3).
class loding1 : public LoadingScreen {
  PD_COMPONENT(loding1)
 public:
  void onStart() override;
  /// The real phase for a build index; the level's load is preceded by the event and the interstitial.
  void LoadLevel(int sceneIndex);

 private:
  Routine run();
};

}  // namespace pd
