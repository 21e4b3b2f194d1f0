#include "game/frontend/DotSpinner.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace pd {

PD_REGISTER(DotSpinner) { r.PD_FIELD(DotSpinner, period); }

void DotSpinner::onFrame() {
  const auto& dots = object().children();
  if (dots.empty() || period <= 0) return;
  const float turn = Time::realtimeSinceStartup() / period;
  for (size_t i = 0; i < dots.size(); ++i) {
    // How long ago the light passed this dot, as a fraction of a turn: bright just behind it, fading after.
    float since = turn - float(i) / float(dots.size());
    since -= std::floor(since);
    const float fade = 1.0f - since;
    if (auto* image = dots[i]->getComponent<UiImage>()) image->color.a = 0.2f + 0.8f * fade * fade;
  }
}

}  // namespace pd
