#pragma once
#include "game/frontend/LoadingScreen.h"

namespace pd {

/// The start-up loading screen: requests the banner, runs the timed phase (15 s), then loads the menu
/// (build index 1) in the background.
class loding : public LoadingScreen {
  PD_COMPONENT(loding)
 public:
  void onStart() override;

 private:
  Routine run();
};

}  // namespace pd
