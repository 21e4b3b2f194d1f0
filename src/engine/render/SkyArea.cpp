#include "engine/render/SkyArea.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace pd {

namespace {

// The view rays over the screen: their upward part is linear across it, c0 + ax x + ay y at (x, y).
struct ScreenRays {
  float c0 = 0, ax = 0, ay = 0;
  float longest = 0;    // the longest ray (at a corner)
  float leastCos = 1;   // the cosine to the view's axis of the ray furthest from it
  float nearPlane = 0.01f, farPlane = 1.0f;
  bool valid = false;

  ScreenRays(const CameraView& camera, float aspect) {
    const glm::vec3 eye = camera.position, forward = camera.forward();
    const glm::mat4 inv = glm::inverse(camera.projection(aspect) * camera.view());
    // The view ray through a screen point, from the far-plane point in homogeneous form: linear across the screen.
    auto ray = [&](glm::vec2 p) {
      const glm::vec4 far = inv * glm::vec4(p, 1.0f, 1.0f);
      return (glm::vec3(far) - eye * far.w) * (far.w < 0 ? -1.0f : 1.0f);
    };
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      const glm::vec3 r = ray(c);
      const float len = glm::length(r);
      if (!(len > 0)) return;
      longest = std::max(longest, len);
      leastCos = std::min(leastCos, glm::dot(r, forward) / len);
    }
    nearPlane = camera.nearPlane > 0.0f ? camera.nearPlane : 0.01f;
    farPlane = camera.farPlane > nearPlane ? camera.farPlane : nearPlane + 1.0f;
    c0 = ray({0, 0}).y;
    ax = ray({1, 0}).y - c0;
    ay = ray({0, 1}).y - c0;
    valid = true;
  }

  // The least fall (the downward part of a unit view ray) that surely meets one of the grounds nearer than
  // `within`, the far plane and its edge: a ray falling at least `fall` meets a ground h below the eye within
  // h / fall. The eye must be high enough that the meeting is beyond the near plane everywhere on screen.
  // 2 when no ground serves.
  float leastFall(const std::vector<GroundCover>& grounds, float eyeHeight, float within) const {
    float fall = 2.0f;
    for (const GroundCover& g : grounds) {
      const float h = eyeHeight - g.height;
      if (!(h > 0) || !(h * leastCos > 2.0f * nearPlane)) continue;
      fall = std::min(fall, h / (0.98f * std::min({within, farPlane, g.reach})));
    }
    return valid ? fall : 2.0f;
  }

  // Positive where the ray falls less steeply than `fall` (the sky's side), negative where it falls more.
  float side(glm::vec2 p, float fall) const { return ax * p.x + ay * p.y + c0 + fall * longest; }
};

}  // namespace

SkyArea SkyArea::of(const CameraView& camera, float aspect, const std::vector<GroundCover>& grounds) {
  const glm::vec2 screen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  SkyArea whole;
  for (glm::vec2 c : screen) whole.corners[whole.count++] = c;
  if (grounds.empty()) return whole;
  const ScreenRays rays(camera, aspect);
  const float fall = rays.leastFall(grounds, camera.position.y, rays.farPlane);
  if (fall >= 1.0f) return whole;

  // Keep the half-plane holding every pixel whose direction falls less steeply than `fall`.
  SkyArea area;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = screen[i], q = screen[(i + 1) % 4];
    const float sp = rays.side(p, fall), sq = rays.side(q, fall);
    if (sp >= 0) area.corners[area.count++] = p;
    if ((sp >= 0) != (sq >= 0)) area.corners[area.count++] = p + (q - p) * (sp / (sp - sq));
  }
  if (area.count < 3) area.count = 0;
  return area;
}

int SkyArea::groundRows(const CameraView& camera, float aspect, const std::vector<GroundCover>& grounds,
                        float within, int height) {
  if (grounds.empty() || height <= 0 || !(within > 0)) return 0;
  const ScreenRays rays(camera, aspect);
  const float fall = rays.leastFall(grounds, camera.position.y, within);
  // Rows whose whole width falls more steeply than `fall`: side(x, y) <= 0 for every x in -1..1. The rays
  // must rise up the screen, as they do for any camera not rolled past a quarter turn.
  if (fall >= 1.0f || !(rays.ay > 0)) return 0;
  const float top = -(rays.c0 + fall * rays.longest + std::abs(rays.ax)) / rays.ay;  // in -1..1 up the screen
  if (!(top > -1.0f)) return 0;
  return std::min(height, int(std::floor((std::min(top, 1.0f) + 1.0f) * 0.5f * float(height))));
}

}  // namespace pd
