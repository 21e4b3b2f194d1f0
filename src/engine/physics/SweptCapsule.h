#pragma once
// Exact first-touch and overlap tests of an upright (Y-axis) capsule against upright shapes, so that
// character moves need no iterative convex cast for the boxes, spheres and capsules levels are made of.
#include <glm/vec3.hpp>

namespace pd {

/// An upright capsule (centre, radius, half length of its inner segment) that moves along a unit direction.
struct SweptCapsule {
  glm::vec3 center{0.0f};
  glm::vec3 dir{0.0f, 0.0f, 1.0f};  ///< unit direction of travel
  float radius = 0.5f;
  float halfSegment = 0.5f;

  /// Where the moving capsule first touches a shape: distance travelled, the shape's outward normal there
  /// and the touching point, all in the shape's frame.
  struct Touch {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
  };

  /// Distances below this count as touching when the move starts.
  static constexpr float kContact = 1e-3f;

  /// First touch within maxDistance with an origin-centred box of half extents `half` (the capsule given in the
  /// box's frame, where it must still be upright). A start in touch counts only when the move goes into the box.
  bool castBox(const glm::vec3& half, float maxDistance, Touch& out) const;
  /// First touch with an upright capsule (or a sphere: otherHalfSegment 0) centred on the origin.
  bool castCapsule(float otherRadius, float otherHalfSegment, float maxDistance, Touch& out) const;

  /// How deep the capsule sits in an origin-centred box, and the unit direction that pushes it out.
  float penetrationBox(const glm::vec3& half, glm::vec3& push) const;
  /// How deep the capsule sits in an upright capsule (or sphere) centred on the origin.
  float penetrationCapsule(float otherRadius, float otherHalfSegment, glm::vec3& push) const;
};

}  // namespace pd
