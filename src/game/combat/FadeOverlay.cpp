#include "game/combat/FadeOverlay.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace pd {

PD_REGISTER(FadeOverlay) {}

void FadeOverlay::onLateFrame() {
  auto* animator = object().getComponent<Animator>();
  auto* image = object().getComponent<UiImage>();
  if (animator && image) image->color.a = std::clamp(animator->GetCurve("opacity", 0.0f), 0.0f, 1.0f);
}

}  // namespace pd
