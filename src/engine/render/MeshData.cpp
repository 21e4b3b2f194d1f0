/*
 * Builds, merges and measures triangle meshes. Each triangle gets three vertices of its own, so
 * neighbours never share a normal and faces stay flat.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace pd {

void MeshData::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub,
                        glm::vec2 uc) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // Leaving here avoids dividing by a near-zero length, and adds neither vertices nor indices.
  if (len <= 1e-12f) return;  // degenerate: a pole of a sphere, a flat heightfield cell edge
  n /= len;
  auto base = uint32_t(vertices.size());
  vertices.push_back({a, n, ua});
  vertices.push_back({b, n, ub});
  vertices.push_back({c, n, uc});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  triangle(a, b, c, {0, 1}, {1, 1}, {1, 0});
  // Both halves share the diagonal a-c and keep the winding, so their normals agree when the
  // corners are coplanar.
  triangle(a, c, d, {0, 1}, {1, 0}, {0, 0});
}

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
  auto base = uint32_t(vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform's 3x3 part must be invertible.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (const Vertex3D& v : other.vertices) {
    vertices.push_back({glm::vec3(transform * glm::vec4(v.pos, 1.0f)), glm::normalize(normalMatrix * v.normal), v.uv,
                        v.shade});
  }
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

float MeshData::boundingRadius() const {
  float r2 = 0.0f;
  for (const Vertex3D& v : vertices) r2 = std::max(r2, glm::dot(v.pos, v.pos));
  return std::sqrt(r2);
}

void MeshData::bounds(glm::vec3& lo, glm::vec3& hi) const {
  lo = glm::vec3(vertices.empty() ? 0.0f : 1e30f);
  hi = glm::vec3(vertices.empty() ? 0.0f : -1e30f);
  for (const Vertex3D& v : vertices) {
    lo = glm::min(lo, v.pos);
    hi = glm::max(hi, v.pos);
  }
}

}  // namespace pd
