/*
 * Answers point and path queries by forwarding them to the current navigation system's query
 * object, treating a missing system and a missing mesh alike as an ordinary false result.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavSystem.h"

namespace pd {

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  hit = NavMeshHit{};
  NavSystem* nav = NavSystem::current();
  const NavQuery* query = nav ? nav->query() : nullptr;
  NavPoint point;
  if (!query || !query->samplePosition(sourcePosition, maxDistance, areaMask, point)) return false;
  hit.position = point.position;
  hit.distance = point.distance;
  // The mask holds the single bit of the area that was hit, so area 3 gives 8, which can be tested
  // directly against an `areaMask`.
  hit.mask = 1 << point.area;
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const glm::vec3& sourcePosition, const glm::vec3& targetPosition,
                            int areaMask, NavPath& path) {
  NavSystem* nav = NavSystem::current();
  const NavQuery* query = nav ? nav->query() : nullptr;
  if (!query) {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    return false;
  }
  return query->findPath(sourcePosition, targetPosition, areaMask, path) != NavPathStatus::Invalid;
}

}  // namespace pd
