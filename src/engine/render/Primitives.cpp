#include "engine/render/Primitives.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>

namespace pd {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// The shapes below are convex around the origin, so each face is turned to face away from it;
// that keeps every winding right for back-face culling without reasoning about each loop.
void outwardTriangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, a + b + c) < 0.0f) std::swap(b, c);
  m.triangle(a, b, c);
}

void outwardQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, a + b + c + d) < 0.0f) {
    std::swap(b, d);
  }
  m.quad(a, b, c, d);
}

// A ring-and-segment surface of revolution around y; profile gives (radius, y) from top (t=0) to bottom (t=1).
template <typename Profile>
MeshData revolve(int segments, int steps, Profile profile) {
  MeshData m;
  segments = std::max(segments, 3);
  auto at = [&](int seg, int step) {
    auto [r, y] = profile(float(step) / float(steps));
    float a = 2.0f * kPi * float(seg) / float(segments);
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int j = 0; j < steps; ++j) {
    for (int i = 0; i < segments; ++i) {
      glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      bool topPole = glm::distance(a, b) < 1e-6f, bottomPole = glm::distance(c, d) < 1e-6f;
      if (topPole && bottomPole) continue;
      if (topPole) outwardTriangle(m, a, c, d);
      else if (bottomPole) outwardTriangle(m, a, b, c);
      else outwardQuad(m, a, b, c, d);
    }
  }
  return m;
}
}  // namespace

std::optional<PrimitiveKind> Primitives::parse(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (PrimitiveKind k : {PrimitiveKind::Box, PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                          PrimitiveKind::Plane}) {
    if (lower == Primitives::name(k)) return k;
  }
  return std::nullopt;
}

std::string_view Primitives::name(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Box: return "box";
    case PrimitiveKind::Sphere: return "sphere";
    case PrimitiveKind::Capsule: return "capsule";
    case PrimitiveKind::Cylinder: return "cylinder";
    case PrimitiveKind::Plane: return "plane";
  }
  return "box";
}

MeshData Primitives::box() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-h, h}) {
      glm::vec3 n(0), u(0), v(0);
      n[axis] = s;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      outwardQuad(m, n - u - v, n + u - v, n + u + v, n - u + v);
    }
  }
  return m;
}

MeshData Primitives::sphere(int segments, int rings) {
  rings = std::max(rings, 2);
  return revolve(segments, rings, [](float t) {
    float phi = kPi * t;
    return std::pair{0.5f * std::sin(phi), 0.5f * std::cos(phi)};
  });
}

MeshData Primitives::capsule(float height, int segments, int capRings) {
  height = std::max(height, 1.0f);
  capRings = std::max(capRings, 1);
  const float half = 0.5f * (height - 1.0f);  // half the straight part
  const int steps = 2 * capRings + 1;
  return revolve(segments, steps, [=](float t) {
    int step = int(std::lround(t * float(steps)));
    if (step <= capRings) {  // top cap
      float phi = 0.5f * kPi * float(step) / float(capRings);
      return std::pair{0.5f * std::sin(phi), half + 0.5f * std::cos(phi)};
    }
    float phi = 0.5f * kPi * float(step - capRings - 1) / float(capRings);  // bottom cap
    return std::pair{0.5f * std::cos(phi), -half - 0.5f * std::sin(phi)};
  });
}

MeshData Primitives::cylinder(int segments) {
  // Profile: top centre, top rim, bottom rim, bottom centre; the caps become fans through the poles.
  return revolve(segments, 3, [](float t) {
    int step = int(std::lround(t * 3.0f));
    static constexpr float r[4] = {0.0f, 0.5f, 0.5f, 0.0f};
    static constexpr float y[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    return std::pair{r[step], y[step]};
  });
}

MeshData Primitives::plane() {
  MeshData m;
  m.quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
  return m;
}

MeshData Primitives::heightfield(const std::vector<float>& heights, int cols, int rows, float cellSize) {
  MeshData m;
  if (cols < 2 || rows < 2 || heights.size() < size_t(cols) * size_t(rows) || !(cellSize > 0.0f)) return m;
  auto at = [&](int c, int r) {
    return glm::vec3(float(c) * cellSize, heights[size_t(r) * size_t(cols) + size_t(c)], float(r) * cellSize);
  };
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      glm::vec3 a = at(c, r), b = at(c + 1, r), cc = at(c + 1, r + 1), d = at(c, r + 1);
      // Rows run towards +z, so a-d-cc-b is counter-clockwise seen from above; the diagonal alternates for
      // an even low-poly pattern.
      if ((r + c) % 2 == 0) {
        m.triangle(a, d, cc);
        m.triangle(a, cc, b);
      } else {
        m.triangle(a, d, b);
        m.triangle(b, d, cc);
      }
    }
  }
  // Each face a touch lighter or darker, and steep faces more earthy-dark: the patchwork of a low-poly ground.
  for (size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
    uint32_t h = uint32_t(t / 3) * 2654435761u;
    h ^= h >> 15;
    float shade = 0.94f + 0.1f * float(h & 255u) / 255.0f - 0.25f * (1.0f - m.vertices[t].normal.y);
    for (size_t k = 0; k < 3; ++k) m.vertices[t + k].shade = shade;
  }
  for (Vertex3D& v : m.vertices) v.uv = {v.pos.x / cellSize, v.pos.z / cellSize};
  return m;
}

MeshData Primitives::make(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Box: return box();
    case PrimitiveKind::Sphere: return sphere();
    case PrimitiveKind::Capsule: return capsule();
    case PrimitiveKind::Cylinder: return cylinder();
    case PrimitiveKind::Plane: return plane();
  }
  assert(false && "unknown primitive kind");
  return box();
}

}  // namespace pd
