#pragma once

#include <glm/glm.hpp>

namespace pd {

/// What a nearest-point query on the navigation mesh found.
struct NavMeshHit {
  glm::vec3 position{0.0f};     ///< the point on the mesh
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< up; mesh polygons face up
  float distance = 0.0f;        ///< from the query point to `position`
  int mask = 0;                 ///< area mask of the polygon found (1 << area)
  bool hit = false;             ///< whether a point was found
};

}  // namespace pd
