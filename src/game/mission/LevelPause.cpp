#include "game/mission/LevelPause.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/KitLookup.h"
#include "game/mission/GameManager.h"
#include "kits/character/KitSeams.h"

#include <spdlog/fmt/fmt.h>

namespace pd {

PD_REGISTER(LevelPause) {
  r.PD_FIELD(LevelPause, mouseLook)
      .PD_FIELD(LevelPause, SenSlider)
      .PD_FIELD(LevelPause, senTxt)
      .PD_FIELD(LevelPause, currentSen)
      .op("updateSliderValue", &LevelPause::updateSliderValue);
}

namespace {
std::string oneDecimal(float v) { return fmt::format("{:.1f}", v); }
}  // namespace

void LevelPause::onEnabled() {
  mouseLook = Ref<Object>(dynamic_cast<Object*>(Engine::current().world().findComponent<KitLook>(true)));
  pref::SensAim.ensure();
  currentSen = pref::SensAim.get();
  if (auto* t = senTxt.get()) t->setText(oneDecimal(currentSen));
  // The slider starts where the saved value is, not where the scene left it.
  if (auto* s = SenSlider.get()) s->setValueWithoutNotify(currentSen);
  // Pausing a level that is already won or lost must not take its result away.
  if (auto* gm = GameManager::instance(); gm && gm->gameState == GameState::Gameplay) gm->gameState = GameState::Paused;
}

void LevelPause::updateSliderValue(float value) {
  pref::SensAim.set(value);
  currentSen = pref::SensAim.get();
  if (auto* t = senTxt.get()) t->setText(oneDecimal(currentSen));
  if (auto* look = kitInterface<KitLook>(mouseLook.get())) look->setSensitivity(currentSen);
}

}  // namespace pd
