#include "engine/ui/Canvas.h"

#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(Canvas) {
  r.PD_FIELD(Canvas, referenceResolution)
      .PD_FIELD(Canvas, matchWidthOrHeight)
      .PD_FIELD(Canvas, sortOrder)
      .PD_FIELD(Canvas, reservesTop);
}

namespace {
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

float Canvas::scaleFor(glm::vec2 screen) const {
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for a match of 0.5.
  const float logW = std::log2(s.x / ref.x), logH = std::log2(s.y / ref.y);
  return std::exp2(logW + (logH - logW) * match);
}

const std::vector<Canvas*>& Canvas::live() { return registry(); }

void Canvas::onEnabled() { registry().push_back(this); }
void Canvas::onDisabled() { std::erase(registry(), this); }

}  // namespace pd
