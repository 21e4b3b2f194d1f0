#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavMeshData.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace pd {

/// A point found on the navigation mesh.
struct NavPoint {
  glm::vec3 position{0.0f};  ///< the point on the mesh
  float distance = 0.0f;     ///< straight-line distance from the query point
  int area = 0;              ///< area of the polygon it lies on
  unsigned int polygon = 0;  ///< Detour polygon reference
};

/// How far a path query got.
enum class NavPathStatus {
  Complete,  ///< reaches the requested end
  Partial,   ///< ends at the reachable point nearest the requested end
  Invalid,   ///< start or end is off the mesh, or nothing was found
};

/// A string-pulled path: the corners an agent walks through, start and end included.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;  ///< how far it got
  std::vector<glm::vec3> corners;                 ///< start, turning points, end

  /// Length along the corners.
  [[nodiscard]] float length() const;
};

/// Point and path queries against one navigation mesh; each owns its search buffers.
class NavQuery {
 public:
  /// A query over `mesh`, which it keeps alive.
  explicit NavQuery(std::shared_ptr<const NavMeshData> mesh, int maxSearchNodes = 4096);
  ~NavQuery();
  NavQuery(const NavQuery&) = delete;
  NavQuery& operator=(const NavQuery&) = delete;

  /// The closest mesh point within `maxDistance` (a sphere) on an area in `areaMask`.
  [[nodiscard]] bool samplePosition(const glm::vec3& point, float maxDistance, int areaMask,
                                    NavPoint& out) const;
  /// The shortest walkable path from `start` to `end` over areas in `areaMask`.
  [[nodiscard]] NavPath findPath(const glm::vec3& start, const glm::vec3& end,
                                 int areaMask = NavArea::AllAreas) const;
  /// Like findPath, reusing `out`'s storage (for callers that plan often).
  NavPathStatus findPath(const glm::vec3& start, const glm::vec3& end, int areaMask,
                         NavPath& out) const;
  /// Sets the travel cost of an area for this query's paths (1 by default).
  void setAreaCost(int area, float cost);

  /// How far from the mesh a path's start and end may lie (half extents of the search box).
  static constexpr glm::vec3 kEndpointSearch{2.0f, 4.0f, 2.0f};

  /// The mesh being queried.
  [[nodiscard]] const NavMeshData& mesh() const { return *mesh_; }

 private:
  void prepareFilter(int areaMask) const;

  std::shared_ptr<const NavMeshData> mesh_;
  dtNavMeshQuery* query_;
  std::unique_ptr<dtQueryFilter> filter_;
  std::array<float, NavArea::Count> areaCost_;
  mutable std::vector<unsigned int> polys_;
  mutable std::vector<float> straight_;
};

}  // namespace pd
