#include "engine/physics/SweptCapsule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace pd {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

/// First entry (t >= 0) of a ray starting outside it into a capsule whose segment runs along `axis` from
/// -h to h through the origin.
bool rayAxisCapsule(const glm::vec3& o, const glm::vec3& d, int axis, float h, float r, float maxT, float& t,
                    glm::vec3& n) {
  const int u = (axis + 1) % 3, w = (axis + 2) % 3;
  float best = kInf;
  glm::vec3 bestN(0.0f);
  // The side of the cylinder.
  const float a = d[u] * d[u] + d[w] * d[w];
  if (a > 1e-12f) {
    const float b = o[u] * d[u] + o[w] * d[w];
    const float c = o[u] * o[u] + o[w] * o[w] - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float tc = (-b - std::sqrt(disc)) / a;
      if (tc >= 0.0f && tc <= maxT && std::fabs(o[axis] + tc * d[axis]) <= h) {
        best = tc;
        bestN[u] = (o[u] + tc * d[u]) / r;
        bestN[w] = (o[w] + tc * d[w]) / r;
      }
    }
  }
  // The two end spheres.
  for (const float end : {-h, h}) {
    glm::vec3 m = o;
    m[axis] -= end;
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - r * r;
    if (c <= 0.0f || b >= 0.0f) continue;
    const float disc = b * b - c;
    if (disc < 0.0f) continue;
    const float ts = -b - std::sqrt(disc);
    if (ts >= 0.0f && ts < best && ts <= maxT) {
      best = ts;
      bestN = (m + d * ts) / r;
    }
  }
  if (!(best <= maxT)) return false;
  t = best;
  n = bestN;
  return true;
}

/// Unit normal of the box face nearest to a point inside it.
glm::vec3 nearestFace(const glm::vec3& p, const glm::vec3& half, float& depth) {
  int axis = 0;
  depth = kInf;
  for (int i = 0; i < 3; ++i) {
    const float pen = half[i] - std::fabs(p[i]);
    if (pen < depth) {
      depth = pen;
      axis = i;
    }
  }
  glm::vec3 n(0.0f);
  n[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
  return n;
}

}  // namespace

bool SweptCapsule::castBox(const glm::vec3& half, float maxDistance, Touch& out) const {
  // The capsule touches the box when its centre reaches the box grown by the inner segment along Y and
  // rounded by the radius; the centre's path is a ray against that rounded box.
  const glm::vec3 e = half + glm::vec3(0.0f, halfSegment, 0.0f);
  const glm::vec3& o = center;
  const glm::vec3& d = dir;
  const float r = radius;
  auto pointOnBox = [&](const glm::vec3& hitCenter, const glm::vec3& n) {
    const glm::vec3 q = hitCenter - n * r;
    return glm::vec3(q.x, std::clamp(q.y, -half.y, half.y), q.z);
  };

  const glm::vec3 closest = glm::clamp(o, -e, e);
  const glm::vec3 away = o - closest;
  const float gap2 = glm::dot(away, away);
  if (gap2 <= (r + kContact) * (r + kContact)) {
    float depth;
    const glm::vec3 n = gap2 > 1e-12f ? away / std::sqrt(gap2) : nearestFace(o, e, depth);
    if (glm::dot(n, d) >= 0.0f) return false;  // touching already and leaving: not a block
    out.distance = 0.0f;
    out.normal = n;
    out.point = pointOnBox(o, n);
    return true;
  }

  const glm::vec3 grown = e + glm::vec3(r);
  float tmin = 0.0f, tmax = maxDistance;
  int entry = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > grown[i]) return false;
      continue;
    }
    float t1 = (-grown[i] - o[i]) / d[i], t2 = (grown[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      entry = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  const glm::vec3 p = o + d * tmin;
  int outside = 0;
  glm::vec3 side(0.0f);
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(p[i]) > e[i]) {
      ++outside;
      side[i] = p[i] < 0.0f ? -1.0f : 1.0f;
    }
  }
  float t = kInf;
  glm::vec3 n(0.0f);
  if (outside <= 1) {
    if (entry < 0) return false;  // only rounding can put a start here, and the start test said it is clear
    t = tmin;
    n[entry] = p[entry] < 0.0f ? -1.0f : 1.0f;
  } else {
    // Entering the grown box beside an edge or a corner: the rounded edges decide.
    for (int axis = 0; axis < 3; ++axis) {
      if (outside == 2 && side[axis] != 0.0f) continue;  // beside one edge: the one along the inside axis
      glm::vec3 edgeCenter = side * e;
      edgeCenter[axis] = 0.0f;
      float te;
      glm::vec3 ne;
      if (rayAxisCapsule(o - edgeCenter, d, axis, e[axis], r, maxDistance, te, ne) && te < t) {
        t = te;
        n = ne;
      }
    }
    if (!(t <= maxDistance)) return false;
  }
  out.distance = t;
  out.normal = n;
  out.point = pointOnBox(o + d * t, n);
  return true;
}

bool SweptCapsule::castCapsule(float otherRadius, float otherHalfSegment, float maxDistance, Touch& out) const {
  // Two upright capsules touch when the centre reaches the capsule of the summed segment and radius.
  const float h = halfSegment + otherHalfSegment, r = radius + otherRadius;
  const glm::vec3& o = center;
  auto pointOnOther = [&](const glm::vec3& hitCenter, const glm::vec3& n) {
    return glm::vec3(0.0f, std::clamp(hitCenter.y, -otherHalfSegment, otherHalfSegment), 0.0f) + n * otherRadius;
  };
  const glm::vec3 away = o - glm::vec3(0.0f, std::clamp(o.y, -h, h), 0.0f);
  const float gap2 = glm::dot(away, away);
  // Farther apart than the move is long: no touch (most neighbours in a crowd).
  const float reach = r + std::max(maxDistance, kContact);
  if (gap2 > reach * reach) return false;
  if (gap2 <= (r + kContact) * (r + kContact)) {
    const glm::vec3 n = gap2 > 1e-12f ? away / std::sqrt(gap2) : -dir;
    if (glm::dot(n, dir) >= 0.0f) return false;
    out.distance = 0.0f;
    out.normal = n;
    out.point = pointOnOther(o, n);
    return true;
  }
  float t;
  glm::vec3 n;
  if (!rayAxisCapsule(o, dir, 1, h, r, maxDistance, t, n)) return false;
  out.distance = t;
  out.normal = n;
  out.point = pointOnOther(o + dir * t, n);
  return true;
}

float SweptCapsule::penetrationBox(const glm::vec3& half, glm::vec3& push) const {
  const glm::vec3 e = half + glm::vec3(0.0f, halfSegment, 0.0f);
  const glm::vec3 away = center - glm::clamp(center, -e, e);
  const float gap2 = glm::dot(away, away);
  if (gap2 > 1e-12f) {
    const float gap = std::sqrt(gap2);
    push = away / gap;
    return radius - gap;
  }
  float depth;
  push = nearestFace(center, e, depth);
  return radius + depth;
}

float SweptCapsule::penetrationCapsule(float otherRadius, float otherHalfSegment, glm::vec3& push) const {
  const float h = halfSegment + otherHalfSegment, r = radius + otherRadius;
  const glm::vec3 away = center - glm::vec3(0.0f, std::clamp(center.y, -h, h), 0.0f);
  const float gap = glm::length(away);
  if (gap > 1e-6f) {
    push = away / gap;
    return r - gap;
  }
  push = glm::vec3(1.0f, 0.0f, 0.0f);  // one axis inside the other: any side will do
  return r;
}

}  // namespace pd
