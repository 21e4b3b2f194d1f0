/*
 * Attaches one click listener to each button below the object, a single time; the controller is
 * looked up at every click, not stored.
 */
#include "game/frontend/ButtonClickSounds.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/frontend/SoundController.h"

namespace pd {

PD_REGISTER(ButtonClickSounds) {}

void ButtonClickSounds::onFrame() {
  if (hooked_) return;
  hooked_ = true;
  for (Button* button : object().getComponentsInChildren<Button>(true))
    button->onClick.addListener([] {
      if (auto* sound = SoundController::find()) sound->ButtonClickPlay();
    });
}

}  // namespace pd
