#include "kits/indicators/IndicatorLayout.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace pd {

IndicatorPlacement IndicatorLayout::place(const CameraView& view, glm::vec2 screen, const glm::vec3& target, float margin) {
  IndicatorPlacement out;
  out.distance = glm::length(target - view.position);
  const glm::vec2 half = screen * 0.5f;
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  const glm::vec4 clip = view.projection(aspect) * view.view() * glm::vec4(target, 1.0f);
  glm::vec2 dir;  // from the screen's centre, pixels, y downwards
  if (clip.w > 1e-5f) {
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    const glm::vec2 p(half.x + ndc.x * half.x, half.y - ndc.y * half.y);
    if (std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) {
      out.onScreen = true;
      out.position = p;
      out.angle = 1.5707963f;  // markers point down at their target
      return out;
    }
    dir = p - half;
  } else {
    // Behind the camera the projection flips, so steer by the camera's own axes instead.
    const glm::vec3 local = glm::inverse(view.rotation) * (target - view.position);
    dir = {local.x, -local.y};
    if (glm::length(dir) < 1e-4f) dir = {0, 1};  // straight behind: point down
    // Anything behind reads as beside or below, never as ahead.
    if (std::abs(dir.x) < 1e-4f && dir.y < 0) dir.y = -dir.y;
  }
  const glm::vec2 room = glm::max(half - glm::vec2(margin), glm::vec2(1.0f));
  const float sx = std::abs(dir.x) > 1e-6f ? room.x / std::abs(dir.x) : 1e30f;
  const float sy = std::abs(dir.y) > 1e-6f ? room.y / std::abs(dir.y) : 1e30f;
  out.position = half + dir * std::min(sx, sy);
  out.angle = std::atan2(dir.y, dir.x);
  return out;
}

}  // namespace pd
