/*
 * Gathers world-space triangles for a navigation mesh build and computes a key for that input. The
 * add methods append to three parallel arrays: flat vertex coordinates, three indices per triangle
 * and one area per triangle. addVertex() also keeps the bounds up to date. hash() combines the
 * settings with the triangles so that equal input gives an equal key in whatever order the
 * triangles were added.
 */
#include "engine/nav/NavGeometry.h"

#include <cassert>
#include <cstring>

namespace pd {
namespace {

// Bumped whenever the build pipeline changes what it makes of the same input.
constexpr std::uint64_t kBuildVersion = 2;

struct Fnv1a {
  std::uint64_t value = 1469598103934665603ull;
  // Takes one byte at a time, xor before multiply, so the order of the bytes matters.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value ^= p[i];
      value *= 1099511628211ull;
    }
  }
  // Hashes the raw memory of a value, so T must have no padding or pointers, whose bytes can
  // differ between equal inputs.
  template <typename T>
  void pod(const T& v) { bytes(&v, sizeof v); }
};

// Scrambles a triangle hash so that the second sum in hash() is not simply a multiple of the
// first.
std::uint64_t splitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p) {
  return glm::vec3(m * glm::vec4(p, 1.0f));
}

}  // namespace

// The first vertex sets both bounds, so the initial min_ and max_ never leak into the box. Returns
// the vertex number, not the offset of its floats.
int NavGeometry::addVertex(const glm::vec3& v) {
  if (vertices_.empty()) {
    min_ = max_ = v;
  } else {
    min_ = glm::min(min_, v);
    max_ = glm::max(max_, v);
  }
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return static_cast<int>(vertices_.size() / 3 - 1);
}

void NavGeometry::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              std::uint8_t area) {
  assert(area < NavArea::Count);
  const int ia = addVertex(a);
  const int ib = addVertex(b);
  const int ic = addVertex(c);
  indices_.insert(indices_.end(), {ia, ib, ic});
  areas_.push_back(area);
}

void NavGeometry::addMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
                          const glm::mat4& toWorld, std::uint8_t area) {
  assert(area < NavArea::Count);
  // Taken before the vertices are appended, because the incoming indices count from 0 within their
  // own mesh.
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const glm::vec3& v : vertices) addVertex(transformPoint(toWorld, v));
  const int count = static_cast<int>(vertices.size());
  // One or two leftover indices at the end are ignored. A triangle with a bad index is dropped,
  // but its vertices have already been added and still widen the bounds.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;  // bad index
    indices_.insert(indices_.end(), {base + a, base + b, base + c});
    areas_.push_back(area);
  }
}

void NavGeometry::addBox(const glm::mat4& toWorld, const glm::vec3& h, std::uint8_t area) {
  glm::vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign on x, y and z, so corner 5 is (+x, -y, +z).
    corner[i] = transformPoint(toWorld, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                         (i & 4) ? h.z : -h.z});
  }
  const glm::vec3 centre = transformPoint(toWorld, glm::vec3(0.0f));
  // Each face as four corners in ring order; winding is fixed below so normals point out
  // whatever the transform (a mirrored scale flips it).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    const glm::vec3 &a = corner[f[0]], &b = corner[f[1]], &c = corner[f[2]], &d = corner[f[3]];
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const glm::vec3 out = (a + c) * 0.5f - centre;
    // With half extents of 1 and no transform, the first face has the normal (4, 0, 0) while out
    // is (-1, 0, 0). The dot product is -4, so the second branch reverses the winding.
    if (glm::dot(normal, out) >= 0.0f) {
      addTriangle(a, b, c, area);
      addTriangle(a, c, d, area);
    } else {
      addTriangle(a, c, b, area);
      addTriangle(a, d, c, area);
    }
  }
}

void NavGeometry::addHeightfield(std::span<const float> heights, int columns, int rows,
                                 glm::vec2 spacing, const glm::mat4& toWorld, std::uint8_t area) {
  // Anything too small for a single cell, or with fewer heights than the grid needs, adds nothing.
  if (columns < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(columns) * rows) return;
  const int base = static_cast<int>(vertices_.size() / 3);
  for (int r = 0; r < rows; ++r) {
    const float z = static_cast<float>(r) * spacing.y;
    for (int c = 0; c < columns; ++c) {
      addVertex(transformPoint(toWorld, {static_cast<float>(c) * spacing.x, heights[r * columns + c], z}));
    }
  }
  // A mirrored placement would turn the ground upside down; keep it facing up.
  const glm::vec3 up = glm::vec3(toWorld * glm::vec4(0, 1, 0, 0));
  const bool flip = glm::determinant(glm::mat3(toWorld)) < 0.0f || up.y < 0.0f;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      // Vertices lie row by row: with 4 columns, the cell at row 1, column 2 uses base + 6, 7, 10
      // and 11.
      const int i00 = base + r * columns + c, i10 = i00 + 1;
      const int i01 = i00 + columns, i11 = i01 + 1;
      // Counter-clockwise from above for +x columns and +z rows: (x0,z0) (x0,z1) (x1,z1).
      if (!flip) {
        indices_.insert(indices_.end(), {i00, i01, i11, i00, i11, i10});
      } else {
        indices_.insert(indices_.end(), {i00, i11, i01, i00, i10, i11});
      }
      // Each cell makes two triangles and needs two areas; a 3 by 3 grid gives 9 vertices and 8
      // triangles.
      areas_.insert(areas_.end(), {area, area});
    }
  }
}

std::uint64_t NavGeometry::hash(const NavBuildSettings& s) const {
  Fnv1a h;
  h.pod(kBuildVersion);
  // Copied into an array so that only the values are hashed, without any padding of the struct.
  // buildThreads is left out, so the thread count does not change the key.
  const float floats[] = {s.cellSize,      s.cellHeight,       s.agentHeight,
                          s.agentRadius,   s.agentMaxClimb,    s.agentMaxSlope,
                          s.regionMinSize, s.regionMergeSize,  s.edgeMaxLen,
                          s.edgeMaxError,  s.detailSampleDist, s.detailSampleMaxError};
  h.bytes(floats, sizeof floats);
  h.pod(static_cast<int>(s.partition));
  h.pod(s.vertsPerPoly);
  h.pod(s.tileSize);
  h.pod(s.clipToBounds);
  // The box counts only while clipping is on, so unused bounds do not alter the key.
  if (s.clipToBounds) {
    h.pod(s.boundsMin);
    h.pod(s.boundsMax);
  }
  // Colliders come and go in any order, so the key treats the triangles as a set: each one is
  // hashed on its own and the results are summed.
  std::uint64_t sum = 0, mixed = 0;
  for (std::size_t t = 0; t < areas_.size(); ++t) {
    Fnv1a th;
    // Hashes corner positions rather than indices, since indices depend on the order of insertion.
    // The order of corners within a triangle still matters.
    for (int k = 0; k < 3; ++k) th.bytes(&vertices_[static_cast<std::size_t>(indices_[t * 3 + k]) * 3], 3 * sizeof(float));
    th.pod(areas_[t]);
    // Sums wrap around, which is well defined for unsigned values, and unlike xor they do not
    // cancel out when the same triangle appears twice.
    sum += th.value;
    mixed += splitMix(th.value);
  }
  h.pod(areas_.size());
  h.pod(sum);
  h.pod(mixed);
  return h.value;
}

}  // namespace pd
