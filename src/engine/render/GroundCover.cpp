/*
 * Tells whether the eye is above a level slab or plane, and if so returns its top height and how
 * far the surface extends around the eye.
 */
#include "engine/render/GroundCover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace pd {

std::optional<GroundCover> GroundCover::under(const glm::mat4& model, bool plane, const glm::vec3& eye) {
  const glm::vec3 side(model[0]), up(model[1]), depth(model[2]), centre(model[3]);
  const float sx = glm::length(side), sy = glm::length(up), sz = glm::length(depth);
  // Written as negated comparisons so that NaN is rejected too.
  if (!(sx > 0) || !(sz > 0) || !(sy > 0)) return std::nullopt;
  // Level: the slab's sides are horizontal and square to each other, its up points straight up.
  constexpr float kTilt = 1e-4f;
  if (std::abs(side.y) > kTilt * sx || std::abs(depth.y) > kTilt * sz || up.y < (1.0f - kTilt) * sy) return std::nullopt;
  if (std::abs(glm::dot(side, depth)) > kTilt * sx * sz) return std::nullopt;
  const float top = centre.y + (plane ? 0.0f : 0.5f * sy);
  if (!(eye.y > top)) return std::nullopt;
  const glm::vec3 d = eye - centre;
  // Distance to the nearest edge: on a 10 by 20 slab with the eye 2 and 3 off centre, min(5 - 2,
  // 10 - 3) = 3.
  const float reach = std::min(0.5f * sx - std::abs(glm::dot(d, side) / sx), 0.5f * sz - std::abs(glm::dot(d, depth) / sz));
  if (!(reach > 0)) return std::nullopt;
  return GroundCover{top, reach};
}

}  // namespace pd
