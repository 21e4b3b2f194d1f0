#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pd {

/// A vertex of a 3-D mesh: position, face normal (meshes are flat-shaded), texture coordinate and a brightness
/// factor (terrain varies it from face to face).
struct Vertex3D {
  glm::vec3 pos;
  glm::vec3 normal;
  glm::vec2 uv;
  float shade = 1.0f;
};

/// Triangles on the CPU, counter-clockwise seen from the front; uploaded once and drawn by instancing.
struct MeshData {
  std::vector<Vertex3D> vertices;
  std::vector<uint32_t> indices;

  /// Adds a flat triangle (its normal computed from the winding).
  void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua = {0, 0},
                glm::vec2 ub = {1, 0}, glm::vec2 uc = {1, 1});
  /// Adds a flat quad a-b-c-d, counter-clockwise from the front.
  void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
  /// Appends another mesh moved by a transform.
  void append(const MeshData& other, const glm::mat4& transform);
  /// Radius of the sphere around the origin that holds every vertex (for culling).
  float boundingRadius() const;
  /// Smallest and largest corner of the box around the vertices.
  void bounds(glm::vec3& lo, glm::vec3& hi) const;
};

}  // namespace pd
