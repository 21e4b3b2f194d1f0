#pragma once
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace pd {

/// Where a camera looks from and how: a perspective with a vertical field of view that zoom narrows.
struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< like every scene object: looks along its +z, +x to the right, +y up
  float fieldOfView = 60.0f;                    ///< vertical, in degrees
  float zoom = 1.0f;                            ///< 2 halves the view angle's tangent (a 2x sight)
  float nearPlane = 0.1f;
  float farPlane = 500.0f;

  /// The vertical field of view in degrees after zoom, kept within 1..170.
  float effectiveFieldOfView() const;
  /// World to GL eye space (which looks along -z, so the world is mirrored in z on the way).
  glm::mat4 view() const;
  /// Camera to clip space for a width / height ratio.
  glm::mat4 projection(float aspect) const;
  /// Unit vector the camera looks along.
  glm::vec3 forward() const;

  /// Where a world point appears on a screen of the given size: x, y in pixels from the top-left corner and
  /// z its distance in front of the camera (negative behind it, where x and y are mirrored and not on screen).
  glm::vec3 worldToScreen(const glm::vec3& world, glm::vec2 screen) const;
  /// The ray from the camera through a screen point (pixels from the top-left): origin and unit direction.
  std::pair<glm::vec3, glm::vec3> screenRay(glm::vec2 point, glm::vec2 screen) const;
};

/// Six planes of a view volume, for dropping what the camera cannot see.
struct Frustum {
  glm::vec4 planes[6];
  /// The volume of a view-projection matrix.
  static Frustum fromMatrix(const glm::mat4& viewProjection);
  /// Whether a sphere touches the volume.
  bool intersectsSphere(const glm::vec3& centre, float radius) const;
};

}  // namespace pd
