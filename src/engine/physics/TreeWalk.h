#pragma once
// Private to the physics module: walks of Bullet's broadphase trees for our own queries, a ray (or a box
// swept along one) nearest node first, and a box overlap, without the allocations of Bullet's own walks.
#include <cmath>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/PhysicsWorldImpl.h"

namespace pd::treewalk {

/// A ray with a unit direction and its inverse, ready for slab tests. A swept shape is a ray whose bounding
/// boxes are grown by the shape's half extents.
struct Ray {
  glm::vec3 origin;
  glm::vec3 dir;
  glm::vec3 inv;
  glm::vec3 grow{0.0f};
#if defined(__SSE2__)
  __m128 o4, inv4, grow4;
#endif
};

inline Ray makeRay(const glm::vec3& o, const glm::vec3& d, const glm::vec3& grow = glm::vec3(0.0f)) {
  auto inv = [](float x) { return x == 0.0f ? 1e30f : 1.0f / x; };
  Ray r;
  r.origin = o;
  r.dir = d;
  r.inv = glm::vec3(inv(d.x), inv(d.y), inv(d.z));
  r.grow = grow;
#if defined(__SSE2__)
  r.o4 = _mm_setr_ps(o.x, o.y, o.z, 0.0f);
  r.inv4 = _mm_setr_ps(r.inv.x, r.inv.y, r.inv.z, 0.0f);
  r.grow4 = _mm_setr_ps(grow.x, grow.y, grow.z, 0.0f);
#endif
  return r;
}

/// Entry distance of a ray into a bounding box, if it enters before maxT (the hottest test of a ray cast).
template <bool Grown>
inline bool rayEntersAabb(const btDbvtVolume& v, const Ray& r, float maxT, float& enter) {
#if defined(__SSE2__)
  const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  __m128 lo3 = _mm_load_ps(v.Mins().m_floats);
  __m128 hi3 = _mm_load_ps(v.Maxs().m_floats);
  if constexpr (Grown) {
    lo3 = _mm_sub_ps(lo3, r.grow4);
    hi3 = _mm_add_ps(hi3, r.grow4);
  }
  const __m128 t1 = _mm_mul_ps(_mm_sub_ps(lo3, r.o4), r.inv4);
  const __m128 t2 = _mm_mul_ps(_mm_sub_ps(hi3, r.o4), r.inv4);
  // The fourth lane reads 0 for the entry and maxT for the exit, so it clamps both.
  __m128 lo = _mm_and_ps(_mm_min_ps(t1, t2), xyz);
  __m128 hi = _mm_or_ps(_mm_and_ps(_mm_max_ps(t1, t2), xyz), _mm_andnot_ps(xyz, _mm_set1_ps(maxT)));
  lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
  lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
  hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
  enter = _mm_cvtss_f32(lo);
  return enter <= _mm_cvtss_f32(hi);
#else
  const glm::vec3 lo = toGlm(v.Mins()) - r.grow;
  const glm::vec3 hi = toGlm(v.Maxs()) + r.grow;
  const float ax = (lo.x - r.origin.x) * r.inv.x, bx = (hi.x - r.origin.x) * r.inv.x;
  const float ay = (lo.y - r.origin.y) * r.inv.y, by = (hi.y - r.origin.y) * r.inv.y;
  const float az = (lo.z - r.origin.z) * r.inv.z, bz = (hi.z - r.origin.z) * r.inv.z;
  const float tmin = std::max({std::min(ax, bx), std::min(ay, by), std::min(az, bz), 0.0f});
  const float tmax = std::min({std::max(ax, bx), std::max(ay, by), std::max(az, bz), maxT});
  enter = tmin;
  return tmin <= tmax;
#endif
}

/// Visits the leaves of both broadphase trees whose boxes (grown by the ray's half extents when Grown) the ray
/// enters before `best`, nearer boxes first so that a hit found early prunes the rest; the visitor may lower
/// `best`.
template <bool Grown, class Visit>
void walkAlong(const btDbvtBroadphase& broadphase, const Ray& ray, const float& best, Visit&& visit) {
  struct Item {
    const btDbvtNode* node;
    float enter;
  };
  Item stack[128];
  std::vector<Item> overflow;
  for (const btDbvt& set : broadphase.m_sets) {
    float enter;
    if (!set.m_root || !rayEntersAabb<Grown>(set.m_root->volume, ray, best, enter)) continue;
    int depth = 0;
    stack[depth++] = {set.m_root, enter};
    while (depth > 0 || !overflow.empty()) {
      Item item;
      if (!overflow.empty()) {
        item = overflow.back();
        overflow.pop_back();
      } else {
        item = stack[--depth];
      }
      if (item.enter > best) continue;  // a closer hit was found since this node was queued
      const btDbvtNode* node = item.node;
      if (node->isleaf()) {
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        visit(PhysicsWorld::Impl::indexOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        continue;
      }
      float e0, e1;
      const bool h0 = rayEntersAabb<Grown>(node->childs[0]->volume, ray, best, e0);
      const bool h1 = rayEntersAabb<Grown>(node->childs[1]->volume, ray, best, e1);
      Item push[2];
      int n = 0;
      if (h0 && h1) {
        if (e0 <= e1) {
          push[n++] = {node->childs[1], e1};
          push[n++] = {node->childs[0], e0};
        } else {
          push[n++] = {node->childs[0], e0};
          push[n++] = {node->childs[1], e1};
        }
      } else if (h0) {
        push[n++] = {node->childs[0], e0};
      } else if (h1) {
        push[n++] = {node->childs[1], e1};
      }
      for (int i = 0; i < n; ++i) {
        if (depth < int(std::size(stack)) && overflow.empty())
          stack[depth++] = push[i];
        else
          overflow.push_back(push[i]);
      }
    }
  }
}

/// Visits the leaves of both broadphase trees whose boxes overlap [lo, hi], with their boxes.
template <class Visit>
void walkBox(const btDbvtBroadphase& broadphase, const btVector3& lo, const btVector3& hi, Visit&& visit) {
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  const btDbvtNode* stack[128];
  std::vector<const btDbvtNode*> overflow;
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root) continue;
    int depth = 0;
    stack[depth++] = set.m_root;
    while (depth > 0 || !overflow.empty()) {
      const btDbvtNode* node;
      if (!overflow.empty()) {
        node = overflow.back();
        overflow.pop_back();
      } else {
        node = stack[--depth];
      }
      if (!Intersect(node->volume, box)) continue;
      if (node->isleaf()) {
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        visit(PhysicsWorld::Impl::indexOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), node->volume);
        continue;
      }
      for (const btDbvtNode* child : node->childs) {
        if (depth < int(std::size(stack)) && overflow.empty())
          stack[depth++] = child;
        else
          overflow.push_back(child);
      }
    }
  }
}

}  // namespace pd::treewalk
