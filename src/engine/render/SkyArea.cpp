#include "engine/render/SkyArea.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace pd {

SkyArea SkyArea::of(const CameraView& camera, float aspect, const std::vector<GroundCover>& grounds) {
  const glm::vec2 screen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  SkyArea whole;
  for (glm::vec2 c : screen) whole.corners[whole.count++] = c;
  if (grounds.empty()) return whole;

  const glm::vec3 eye = camera.position, forward = camera.forward();
  const glm::mat4 inv = glm::inverse(camera.projection(aspect) * camera.view());
  // The view ray through a screen point, from the far-plane point in homogeneous form: linear across the screen.
  auto ray = [&](glm::vec2 p) {
    const glm::vec4 far = inv * glm::vec4(p, 1.0f, 1.0f);
    return (glm::vec3(far) - eye * far.w) * (far.w < 0 ? -1.0f : 1.0f);
  };
  // Over the screen the ray is longest, and furthest from the view's axis, at a corner.
  float longest = 0.0f, leastCos = 1.0f;
  for (glm::vec2 c : screen) {
    const glm::vec3 r = ray(c);
    const float len = glm::length(r);
    if (!(len > 0)) return whole;
    longest = std::max(longest, len);
    leastCos = std::min(leastCos, glm::dot(r, forward) / len);
  }
  const float nearPlane = camera.nearPlane > 0.0f ? camera.nearPlane : 0.01f;
  const float farPlane = camera.farPlane > nearPlane ? camera.farPlane : nearPlane + 1.0f;

  // A ray falling at least `fall` (the downward part of its unit direction) meets a ground h below the eye
  // within h / fall; if that is inside the far plane and the ground's reach, and the eye is high enough that
  // the meeting is beyond the near plane everywhere on screen, the ground covers that ray's pixel.
  float fall = 2.0f;
  for (const GroundCover& g : grounds) {
    const float h = eye.y - g.height;
    if (!(h > 0) || !(h * leastCos > 2.0f * nearPlane)) continue;
    fall = std::min(fall, h / (0.98f * std::min(farPlane, g.reach)));
  }
  if (fall >= 1.0f) return whole;

  // Keep where the ray's upward part reaches -fall times the longest ray: a half-plane holding every pixel
  // whose direction falls less steeply than `fall`.
  const float c0 = ray({0, 0}).y, ax = ray({1, 0}).y - c0, ay = ray({0, 1}).y - c0;
  auto side = [&](glm::vec2 p) { return ax * p.x + ay * p.y + c0 + fall * longest; };
  SkyArea area;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = screen[i], q = screen[(i + 1) % 4];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) area.corners[area.count++] = p;
    if ((sp >= 0) != (sq >= 0)) area.corners[area.count++] = p + (q - p) * (sp / (sp - sq));
  }
  if (area.count < 3) area.count = 0;
  return area;
}

}  // namespace pd
