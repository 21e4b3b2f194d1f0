#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavBuildSettings.h"

namespace pd {

/// A triangle soup of a level's static geometry, each triangle tagged with a navigation area.
class NavGeometry {
 public:
  /// Adds one triangle; counter-clockwise seen from above means it faces up.
  void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                   std::uint8_t area = NavArea::Walkable);
  /// Adds an indexed mesh transformed by `toWorld`, keeping its winding.
  void addMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
               const glm::mat4& toWorld, std::uint8_t area = NavArea::Walkable);
  /// Adds a box of the given half extents placed by `toWorld`, faces pointing outwards.
  void addBox(const glm::mat4& toWorld, const glm::vec3& halfExtents,
              std::uint8_t area = NavArea::Walkable);
  /// Adds a height grid of `columns` x `rows` samples (row-major along z) spaced by `spacing`,
  /// its first sample at the local origin, placed by `toWorld`.
  void addHeightfield(std::span<const float> heights, int columns, int rows, glm::vec2 spacing,
                      const glm::mat4& toWorld, std::uint8_t area = NavArea::Walkable);

  /// Vertex coordinates, x y z per vertex.
  [[nodiscard]] const std::vector<float>& vertices() const { return vertices_; }
  /// Triangle vertex indices, three per triangle.
  [[nodiscard]] const std::vector<int>& indices() const { return indices_; }
  /// Area of each triangle.
  [[nodiscard]] const std::vector<std::uint8_t>& areas() const { return areas_; }
  /// Number of triangles.
  [[nodiscard]] std::size_t triangleCount() const { return areas_.size(); }
  /// True when there is nothing to build from.
  [[nodiscard]] bool empty() const { return areas_.empty(); }
  /// Lower corner of the bounds (zero when empty).
  [[nodiscard]] glm::vec3 boundsMin() const { return empty() ? glm::vec3(0) : min_; }
  /// Upper corner of the bounds (zero when empty).
  [[nodiscard]] glm::vec3 boundsMax() const { return empty() ? glm::vec3(0) : max_; }

  /// Stable 64-bit key of the triangles (in any order) and the settings that shape the mesh.
  [[nodiscard]] std::uint64_t hash(const NavBuildSettings& settings) const;

 private:
  int addVertex(const glm::vec3& v);

  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<std::uint8_t> areas_;
  glm::vec3 min_{0.0f};
  glm::vec3 max_{0.0f};
};

}  // namespace pd
