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

namespace {

bool overlaps(glm::vec2 p, float radius, const Rect2D& r) {
  return p.x + radius > r.x && p.x - radius < r.x + r.w && p.y + radius > r.y && p.y - radius < r.y + r.h;
}

bool clearOfAll(glm::vec2 p, float radius, const std::vector<Rect2D>& rects) {
  return std::none_of(rects.begin(), rects.end(), [&](const Rect2D& r) { return overlaps(p, radius, r); });
}

}  // namespace

glm::vec2 IndicatorLayout::clearOf(glm::vec2 position, float radius, const std::vector<Rect2D>& keepClear,
                                   glm::vec2 screen, float margin) {
  if (clearOfAll(position, radius, keepClear)) return position;
  // Arrows on the left or right edge slide up or down it; those on the top or bottom slide sideways.
  const glm::vec2 half = screen * 0.5f;
  const glm::vec2 off = glm::abs(position - half) / glm::max(half - glm::vec2(margin), glm::vec2(1.0f));
  const int axis = off.x >= off.y ? 1 : 0;
  const float lo = std::min(margin, half[axis]), hi = std::max(screen[axis] - margin, half[axis]);
  // The candidates are the spots just past each rectangle's two ends along the edge.
  glm::vec2 best = position;
  float bestMove = 1e30f;
  for (const Rect2D& r : keepClear) {
    const float start = axis == 1 ? r.y : r.x, length = axis == 1 ? r.h : r.w;
    for (float along : {start - radius, start + length + radius}) {
      if (along < lo || along > hi) continue;
      glm::vec2 q = position;
      q[axis] = along;
      const float move = std::abs(along - position[axis]);
      if (move < bestMove && clearOfAll(q, radius * 0.999f, keepClear)) {
        best = q;
        bestMove = move;
      }
    }
  }
  return best;
}

std::vector<glm::vec2> IndicatorLayout::spread(const std::vector<glm::vec2>& arrows, float radius,
                                               const std::vector<Rect2D>& keepClear, glm::vec2 screen, float margin) {
  std::vector<Rect2D> taken = keepClear;
  std::vector<glm::vec2> spots;
  spots.reserve(arrows.size());
  for (const glm::vec2 a : arrows) {
    const glm::vec2 spot = clearOf(a, radius, taken, screen, margin);
    spots.push_back(spot);
    taken.push_back({spot.x - radius, spot.y - radius, radius * 2, radius * 2});
  }
  return spots;
}

}  // namespace pd
