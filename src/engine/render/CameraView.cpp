/*
 * Turns a camera's pose and lens settings into matrices, and uses them to map world points to
 * pixels and pixels to world rays. Both mappings build the same projection times view product, so
 * they agree when given the same screen size. Frustum splits such a product into planes for sphere
 * tests.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace pd {

float CameraView::effectiveFieldOfView() const {
  float z = zoom > 0.0f && std::isfinite(zoom) ? zoom : 1.0f;
  float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 170.0f) : 60.0f;
  // Zoom scales the tangent of the half-angle, which is what a sight's magnification does.
  float half = std::atan(std::tan(glm::radians(fov) * 0.5f) / z);
  // For 60 degrees at zoom 2, tan 30 = 0.577 is halved to 0.289, whose angle is 16.1 degrees,
  // giving 32.2 in all.
  return std::clamp(glm::degrees(2.0f * half), 1.0f, 170.0f);
}

glm::mat4 CameraView::view() const {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
  // Scene objects look along +z with +x on their right; GL's eye looks along -z. Mirroring z keeps
  // the object's right on the screen's right (the renderer flips its front-face winding to match).
  return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(world);
}

glm::mat4 CameraView::projection(float aspect) const {
  // The perspective divides by far minus near, so near is kept positive and far beyond it.
  float n = nearPlane > 0.0f ? nearPlane : 0.01f;
  float f = farPlane > n ? farPlane : n + 1.0f;
  return glm::perspective(glm::radians(effectiveFieldOfView()), aspect > 0.0f ? aspect : 1.0f, n, f);
}

glm::vec3 CameraView::forward() const { return glm::normalize(rotation) * glm::vec3(0, 0, 1); }

glm::vec3 CameraView::worldToScreen(const glm::vec3& world, glm::vec2 screen) const {
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  glm::vec4 clip = projection(aspect) * view() * glm::vec4(world, 1.0f);
  float depth = glm::dot(world - position, forward());
  // A point level with the camera has w near 0, which would divide by zero.
  float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y, depth};
}

std::pair<glm::vec3, glm::vec3> CameraView::screenRay(glm::vec2 point, glm::vec2 screen) const {
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  glm::mat4 inv = glm::inverse(projection(aspect) * view());
  glm::vec2 ndc{screen.x > 0 ? point.x / screen.x * 2.0f - 1.0f : 0.0f,
                screen.y > 0 ? 1.0f - point.y / screen.y * 2.0f : 0.0f};
  // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane.
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

Frustum Frustum::fromMatrix(const glm::mat4& m) {
  Frustum f;
  glm::mat4 t = glm::transpose(m);
  // After the transpose t[i] is a row of m. A point is inside when -w <= x <= w, so row 3 plus or
  // minus another row gives a plane facing inwards.
  f.planes[0] = t[3] + t[0];
  f.planes[1] = t[3] - t[0];
  f.planes[2] = t[3] + t[1];
  f.planes[3] = t[3] - t[1];
  f.planes[4] = t[3] + t[2];
  f.planes[5] = t[3] - t[2];
  // Unit normals make the plane equation a true distance, which the sphere test compares with a
  // radius.
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::intersectsSphere(const glm::vec3& c, float r) const {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

}  // namespace pd
