/*
 * Showing the object arms a countdown, and each frame turns the time left into opacity until the
 * object hides itself.
 */
#include "game/frontend/FlashFade.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace pd {

PD_REGISTER(FlashFade) {
  r.PD_FIELD(FlashFade, peak).PD_FIELD(FlashFade, seconds).op("Flash", &FlashFade::Flash);
}

void FlashFade::Flash() {
  // An object already showing is rearmed directly, with no change of active state.
  if (object().activeSelf()) onEnabled();
  else object().setActive(true);
}

void FlashFade::onEnabled() {
  left_ = std::max(seconds, 0.01f);
  if (auto* image = object().getComponent<UiImage>()) image->color.a = peak;
}

void FlashFade::onFrame() {
  left_ -= Time::unscaledDeltaTime();
  auto* image = object().getComponent<UiImage>();
  // Halfway through 0.45 s, a peak of 0.8 gives 0.4.
  if (image) image->color.a = peak * std::clamp(left_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
  if (left_ <= 0) object().setActive(false);
}

}  // namespace pd
