#pragma once

#include <glm/glm.hpp>

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavQuery.h"

namespace pd {

/// Class-wide queries on the current scene's navigation mesh.
class NavMesh {
 public:
  /// Area mask that selects every area.
  static constexpr int AllAreas = NavArea::AllAreas;

  /// Finds the mesh point nearest `sourcePosition` within `maxDistance` on an area of `areaMask`;
  /// false (and an empty hit) when there is none or the scene has no mesh.
  static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  /// The string-pulled path between two points; false when no path starts or the scene has no mesh.
  static bool CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int areaMask, NavPath& path);
};

}  // namespace pd
