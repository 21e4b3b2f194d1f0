#include "game/frontend/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace pd {

float LoadingScreen::stepSeconds() {
  const float s = Settings::instance().getFloat("loading.stepSeconds", 5.0f);
  return std::isfinite(s) && s >= 0 ? s : 5.0f;
}

std::string LoadingScreen::percentText(float fill) {
  const float percent = std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f) * 100.0f;
  // Nearest integer with halves to the even neighbour (the default rounding mode of nearbyint).
  return std::to_string(int(std::nearbyint(double(percent)))) + "%";
}

float LoadingScreen::shown() const {
  const UiImage* bar = slider.get();
  return bar ? bar->fillAmount : 0.0f;
}

void LoadingScreen::show(float fill) {
  if (UiImage* bar = slider.get()) {
    bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    // A cut picture ends square: the bar's "Head", a disc centred on the cut, rounds the fill's end off; near
    // the full bar the picture's own round end takes over.
    if (SceneObject* head = bar->object().find("Head")) {
      head->setActive(bar->fillAmount > 0.0f && bar->fillAmount < 0.98f);
      if (auto* r = head->getComponent<UiRect>()) r->anchorMin.x = r->anchorMax.x = bar->fillAmount;
    }
  }
  if (Text* t = progressText.get()) t->setText(percentText(fill));
}

Routine LoadingScreen::timedPhase() {
  if (Text* t = progressText.get()) t->setText("0%");
  for (int step = 0; step < 3; ++step) {
    co_await seconds(stepSeconds());
    show(shown() + 0.17f);
  }
}

void LoadingScreen::LoadLevel(int sceneIndex) { startRoutine(realPhase(sceneIndex)); }

Routine LoadingScreen::realPhase(int sceneIndex) {
  loading_ = Engine::current().scenes().loadAsync(sceneIndex);
  const float floor = shown();
  while (!loading_->isDone) {
    // The first real values would read below the last timed one; the bar holds until the load passes it.
    show(std::max(floor, 0.5f + 0.5f * loading_->progress));
    co_await nextFrame();
  }
  if (loading_->failed() && !reportedFailure_) {
    // The screen stays up; the reasons were logged with the file and place.
    reportedFailure_ = true;
    log::error("loading screen: scene {} could not be loaded; staying on the loading screen", sceneIndex);
  }
}

}  // namespace pd
