#pragma once
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace pd {

/// A level ground seen from above: the top face of a flat slab that lies under the eye. Nothing standing on
/// it can be hidden by it, and every view ray falling steeply enough meets it.
struct GroundCover {
  float height = 0.0f;  ///< world y of the top face
  float reach = 0.0f;   ///< horizontal distance from the eye to the nearest edge of the top face

  /// The cover a unit box (or, with `plane`, the unit up-facing square) placed by `model` gives an eye: only
  /// when it lies level (its own up is the world's, no tilt), its top is below the eye and the eye is over it.
  static std::optional<GroundCover> under(const glm::mat4& model, bool plane, const glm::vec3& eye);
};

}  // namespace pd
