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

/// A stack of nodes still to visit: on the call's own stack, moving to the heap only for a tree deeper than
/// any a level builds (trees grown one insertion at a time can be).
template <class T>
class NodeStack {
 public:
  bool empty() const { return depth_ == 0; }
  void push(const T& item) {
    if (depth_ == capacity_) grow();
    items_[depth_++] = item;
  }
  T pop() { return items_[--depth_]; }

 private:
  void grow() {
    std::vector<T> bigger(items_, items_ + depth_);
    bigger.resize(std::size_t(capacity_) * 2);
    heap_.swap(bigger);
    items_ = heap_.data();
    capacity_ *= 2;
  }
  T local_[64];
  T* items_ = local_;
  int depth_ = 0;
  int capacity_ = 64;
  std::vector<T> heap_;
};

inline uint32_t leafIndex(const btDbvtNode* node) {
  auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
  return PhysicsWorld::Impl::indexOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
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
  NodeStack<Item> later;  // farther children, each with the distance at which the ray enters it
  for (const btDbvt& set : broadphase.m_sets) {
    float enter;
    if (!set.m_root || !rayEntersAabb<Grown>(set.m_root->volume, ray, best, enter)) continue;
    const btDbvtNode* node = set.m_root;
    for (;;) {
      if (node->isleaf()) {
        visit(leafIndex(node));
        node = nullptr;
      } else {
        // The nearer child is walked at once, the farther one later (if nothing closer was hit by then).
        float e0, e1;
        const bool h0 = rayEntersAabb<Grown>(node->childs[0]->volume, ray, best, e0);
        const bool h1 = rayEntersAabb<Grown>(node->childs[1]->volume, ray, best, e1);
        if (h0 && h1) {
          const bool firstNearer = e0 <= e1;
          later.push(firstNearer ? Item{node->childs[1], e1} : Item{node->childs[0], e0});
          node = firstNearer ? node->childs[0] : node->childs[1];
        } else {
          node = h0 ? node->childs[0] : h1 ? node->childs[1] : nullptr;
        }
      }
      while (!node && !later.empty()) {
        const Item item = later.pop();
        if (item.enter <= best) node = item.node;  // else a closer hit was found since it was queued
      }
      if (!node) break;
    }
  }
}

/// Visits the leaves of both broadphase trees whose boxes overlap [lo, hi], with their boxes.
template <class Visit>
void walkBox(const btDbvtBroadphase& broadphase, const btVector3& lo, const btVector3& hi, Visit&& visit) {
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  NodeStack<const btDbvtNode*> later;
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root || !Intersect(set.m_root->volume, box)) continue;
    const btDbvtNode* node = set.m_root;
    for (;;) {
      if (node->isleaf()) {
        visit(leafIndex(node), node->volume);
        node = nullptr;
      } else {
        const bool h0 = Intersect(node->childs[0]->volume, box);
        const bool h1 = Intersect(node->childs[1]->volume, box);
        if (h0 && h1) later.push(node->childs[0]);
        node = h1 ? node->childs[1] : h0 ? node->childs[0] : nullptr;
      }
      if (!node && !later.empty()) node = later.pop();
      if (!node) break;
    }
  }
}

}  // namespace pd::treewalk
