// The read-only side of PhysicsWorld: ray casts, sphere overlaps, capsule sweeps and static geometry.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SweptCapsule.h"
#include "engine/physics/TreeWalk.h"

namespace pd {

namespace {

using treewalk::makeRay;
using treewalk::Ray;
using treewalk::walkAlong;
using treewalk::walkBox;

bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Visits the colliders whose boxes (grown by the ray's half extents when Grown) the ray enters before `best`:
/// from the neighbourhood gathered around [lo, hi] when there is one, else along the trees. The visitor may
/// lower `best`.
template <bool Grown, class Visit>
void visitAlongRay(PhysicsWorld::Impl& impl, const glm::vec3& lo, const glm::vec3& hi, const Ray& ray,
                   const float& best, Visit&& visit) {
  // The gathered list covers more space than this ray, so each item's box is still tested. best is
  // a reference: once visit lowers it, boxes entered later are skipped.
  if (const NearbyColliders* near = impl.nearbyFor(lo, hi)) {
    for (const NearbyColliders::Item& item : near->items) {
      float enter;
      if (treewalk::rayEntersAabb<Grown>(item.volume, ray, best, enter)) visit(item.index);
    }
  } else {
    walkAlong<Grown>(*impl.broadphase, ray, best, visit);
  }
}

/// True when a collider's local Y axis stands along the world's, so an upright capsule stays upright in it.
bool upright(const btMatrix3x3& basis) { return std::fabs(basis[1][1]) > 1.0f - 1e-6f; }

/// Ray against an origin-centred box; fails when the ray starts inside.
bool rayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float maxT, float& t, glm::vec3& n) {
  // Slab method: each axis gives the stretch of the ray between two opposite faces, and the ray is
  // in the box where all three overlap. tmin is the latest entry, tmax the earliest exit, and axis
  // remembers which face was entered last. From (-3, 0, 0) along +X with half extents 1, X gives 2
  // and 4 while Y and Z set no limit, so t is 2 and the normal (-1, 0, 0).
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces misses if it starts outside them, and otherwise this axis
    // sets no limit. Dividing here could give infinity or NaN.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0.0f || tmin > maxT) return false;
  t = tmin;
  n = glm::vec3(0.0f);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  return true;
}

/// Ray against a box square to the world; fails when the ray starts inside.
bool rayAlignedBox(const Ray& r, const glm::vec3& c, const glm::vec3& h, float maxT, float& t, glm::vec3& n) {
  const glm::vec3 t1 = (c - h - r.origin) * r.inv, t2 = (c + h - r.origin) * r.inv;
  const glm::vec3 near = glm::min(t1, t2), far = glm::max(t1, t2);
  const int axis = near.x >= near.y ? (near.x >= near.z ? 0 : 2) : (near.y >= near.z ? 1 : 2);
  const float enter = near[axis];
  const float exit = std::min({far.x, far.y, far.z});
  if (!(enter >= 0.0f) || enter > exit || enter > maxT) return false;
  t = enter;
  n = glm::vec3(0.0f);
  n[axis] = r.dir[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

/// Ray against a sphere; fails when the ray starts inside.
bool raySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxT, float& t) {
  // Solves for the smaller root of |m + t * d| = r with the quadratic's leading coefficient left
  // out, so d must have unit length. cc <= 0 means the origin is in or on the sphere, b > 0 that
  // the ray points away. From 5 units off with radius 1, aimed at the centre, b is -5, cc 24 and
  // disc 1, so t is 4.
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0.0f || b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  return t >= 0.0f && t <= maxT;
}

/// Ray against a Y-axis capsule centred on the origin; fails when the ray starts inside.
bool rayCapsule(const glm::vec3& o, const glm::vec3& d, float r, float hs, float maxT, float& t, glm::vec3& n) {
  // The capsule is everything within r of its core segment, so the segment's closest point decides
  // whether the ray starts inside. A start exactly on the surface counts as inside and gives no
  // hit.
  const glm::vec3 nearest(0.0f, std::clamp(o.y, -hs, hs), 0.0f);
  if (glm::dot(o - nearest, o - nearest) <= r * r) return false;
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 bestN(0.0f);
  // Seen along Y the straight side is a circle, so only X and Z enter this quadratic. a is the
  // squared horizontal part of d; a nearly vertical ray skips the division by it and can only meet
  // the caps. With o = (3, 0.5, 0), d = (-1, 0, 0), r = 0.5 and hs = 1: b is -3, c 8.75, disc
  // 0.25, tc 2.5 and the normal (1, 0, 0).
  const float a = d.x * d.x + d.z * d.z;
  if (a > 1e-12f) {
    const float b = o.x * d.x + o.z * d.z;
    const float c = o.x * o.x + o.z * o.z - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float tc = (-b - std::sqrt(disc)) / a;
      const float y = o.y + tc * d.y;
      if (tc >= 0.0f && std::fabs(y) <= hs) {
        best = tc;
        bestN = glm::vec3(o.x + tc * d.x, 0.0f, o.z + tc * d.z) / r;
      }
    }
  }
  // Each cap is tested as a whole sphere. Its half inside the capsule cannot win, because a ray
  // from outside has to cross the capsule's surface before it gets there.
  for (float cy : {-hs, hs}) {
    float ts;
    const glm::vec3 cc(0.0f, cy, 0.0f);
    if (raySphere(o, d, cc, r, maxT, ts) && ts < best) {
      best = ts;
      bestN = (o + d * ts - cc) / r;
    }
  }
  if (!(best <= maxT)) return false;
  t = best;
  n = bestN;
  return true;
}

/// Closest hit on one collider, in world space.
bool rayCollider(btCollisionWorld& world, const ColliderEntry& e, const Ray& ray, float maxT, float& t,
                 glm::vec3& normal) {
  const btTransform& xf = e.object->getWorldTransform();
  const btMatrix3x3& basis = xf.getBasis();
  const glm::vec3 p = toGlm(xf.getOrigin());
  // Into the shape's frame and back: the basis is a pure rotation.
  auto toLocal = [&](const glm::vec3& v) { return toGlm(toBt(v) * basis); };
  // Operand order chooses the direction: Bullet's vector * matrix multiplies by the transpose,
  // which undoes a rotation, and matrix * vector applies it.
  auto toWorld = [&](const glm::vec3& v) { return toGlm(basis * toBt(v)); };
  switch (e.kind) {
    case ShapeKind::Box: {
      // Scenery mostly stands square to the world: then the ray's own inverse direction serves.
      if (basis[0][0] == 1.0f && basis[1][1] == 1.0f && basis[2][2] == 1.0f)
        return rayAlignedBox(ray, p, e.halfExtents, maxT, t, normal);
      glm::vec3 n;
      if (!rayBox(toLocal(ray.origin - p), toLocal(ray.dir), e.halfExtents, maxT, t, n)) return false;
      normal = toWorld(n);
      return true;
    }
    case ShapeKind::Sphere:
      if (!raySphere(ray.origin, ray.dir, p, e.radius, maxT, t)) return false;
      normal = glm::normalize(ray.origin + ray.dir * t - p);
      return true;
    case ShapeKind::Capsule: {
      glm::vec3 n;
      // Characters stand upright and unturned: no change of frame needed.
      const bool square = basis[0][0] == 1.0f && basis[1][1] == 1.0f && basis[2][2] == 1.0f;
      const glm::vec3 o = square ? ray.origin - p : toLocal(ray.origin - p);
      if (!rayCapsule(o, square ? ray.dir : toLocal(ray.dir), e.radius, e.halfSegment, maxT, t, n)) return false;
      normal = square ? n : toWorld(n);
      return true;
    }
    case ShapeKind::Mesh:
    case ShapeKind::Heightfield: {
      // Bullet takes a segment, so the ray is cut at maxT and the returned fraction is scaled
      // back: 0.25 of 20 units is a distance of 5. The raycast visitor passes its closest distance
      // so far, so the segment shrinks as hits are found.
      const btVector3 from = toBt(ray.origin), to = toBt(ray.origin + ray.dir * maxT);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      btTransform tf, tt;
      tf.setIdentity();
      tt.setIdentity();
      tf.setOrigin(from);
      tt.setOrigin(to);
      world.rayTestSingle(tf, tt, e.object.get(), e.btShape.get(), xf, cb);
      if (!cb.hasHit()) return false;
      t = cb.m_closestHitFraction * maxT;
      normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
      return true;
    }
  }
  return false;
}

/// Closest blocking touch of a swept capsule, skipping surfaces it moves away from.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& w, const QueryFilter& f, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(w), filter(f), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return world.visible(PhysicsWorld::Impl::indexOf(o), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning without calling the base class leaves m_closestHitFraction and
    // m_hitCollisionObject as they were, so a surface farther along can still be taken.
    if (n.dot(motion) >= 0) return 1;  // already touching and moving away: not a block
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  btVector3 motion;
};

/// The deepest penetration of a probe into the world.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const PhysicsWorld::Impl& w, const QueryFilter& f, const btCollisionObject* p)
      : world(w), filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return world.visible(PhysicsWorld::Impl::indexOf(o), filter);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet's distance is negative where shapes overlap. deepest starts at 0, so contacts that
    // merely come close are ignored and push stays zero.
    const btScalar depth = -cp.getDistance();
    if (depth > deepest) {
      deepest = depth;
      // m_normalWorldOnB points from the second object towards the first. The probe may be either
      // of the two, so the normal is flipped when it is the second, and push leads the probe out
      // in both cases.
      push = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  const btCollisionObject* probe;
  btScalar deepest = 0;
  btVector3 push{0, 0, 0};
};

void addBox(std::vector<glm::vec3>& v, std::vector<uint32_t>& idx, const glm::vec3& c, const glm::quat& q,
            const glm::vec3& h) {
  // Both arrays may already hold other shapes, so the faces are shifted by the number of vertices
  // present before this box. The bits of i pick the corner's signs: bit 0 is X, bit 1 Y and bit 2
  // Z, so corner 5 is (+X, -Y, +Z).
  const uint32_t base = uint32_t(v.size());
  for (int i = 0; i < 8; ++i)
    v.push_back(c + q * glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  // Outward-facing (counter-clockwise seen from outside) faces of the 8 corners.
  static const uint32_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  for (uint32_t f : faces) idx.push_back(base + f);
}

}  // namespace

bool sphereTouches(btCollisionWorld& world, const ColliderEntry& e, const glm::vec3& c, float r) {
  const btTransform& xf = e.object->getWorldTransform();
  const glm::vec3 p = toGlm(xf.getOrigin());
  const glm::quat qi = glm::conjugate(toGlm(xf.getRotation()));
  switch (e.kind) {
    case ShapeKind::Box: {
      const glm::vec3 local = qi * (c - p);
      const glm::vec3 nearest = glm::clamp(local, -e.halfExtents, e.halfExtents);
      return glm::dot(local - nearest, local - nearest) <= r * r;
    }
    case ShapeKind::Sphere:
      return glm::dot(c - p, c - p) <= (r + e.radius) * (r + e.radius);
    case ShapeKind::Capsule: {
      const glm::vec3 local = qi * (c - p);
      const glm::vec3 nearest(0.0f, std::clamp(local.y, -e.halfSegment, e.halfSegment), 0.0f);
      return glm::dot(local - nearest, local - nearest) <= (r + e.radius) * (r + e.radius);
    }
    case ShapeKind::Mesh:
    case ShapeKind::Heightfield: {
      btSphereShape sphere(r);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(c)));
      struct Touch final : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
          // Bullet can also report near contacts with a positive gap, so a callback alone does not
          // prove a touch.
          if (cp.getDistance() <= 0) touched = true;
          return 0;
        }
        bool touched = false;
      } touch;
      world.contactPairTest(&probe, e.object.get(), touch);
      return touch.touched;
    }
  }
  return false;
}

const NearbyColliders* PhysicsWorld::Impl::nearbyFor(const glm::vec3& lo, const glm::vec3& hi) {
  // One neighbourhood is kept per treeEpoch. The first small enough box of an epoch gathers it; a
  // later box either lies inside it or gets null and walks the trees, without replacing the list.
  if (nearby.epoch == treeEpoch) return nearby.covers(lo, hi) ? &nearby : nullptr;
  // A move's later sweeps and push-outs start a little away from its first query; the margin covers moves
  // of up to about 15 m/s at 60 steps a second. Bigger boxes (long rays and sweeps) walk the trees.
  constexpr float kMargin = 0.15f, kLargest = 3.0f;
  const glm::vec3 size = hi - lo;
  if (!(size.x <= kLargest && size.y <= kLargest && size.z <= kLargest)) return nullptr;
  nearby.epoch = treeEpoch;
  nearby.lo = lo - glm::vec3(kMargin);
  nearby.hi = hi + glm::vec3(kMargin);
  nearby.items.clear();
  // The list is gathered without looking at a filter, so it can serve queries with different ones;
  // the visitors call visible() themselves.
  walkBox(*broadphase, toBt(nearby.lo), toBt(nearby.hi),
          [&](uint32_t index, const btDbvtVolume& volume) { nearby.items.push_back({volume, index}); });
  return &nearby;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHitInfo& out,
                           const QueryFilter& filter) const {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len) || !finite3(origin)) return false;
  impl_->keepTreesTidy();
  const Ray ray = makeRay(origin, direction / len);
  // An endless ray gets a huge finite length, because infinity times a zero direction component
  // would make the end point NaN.
  float best = std::isfinite(maxDistance) ? maxDistance : 1e30f;
  int bestIndex = -1;
  glm::vec3 bestNormal(0.0f);
  auto visit = [&](uint32_t index) {
    if (!impl_->visible(index, filter)) return;
    float t;
    glm::vec3 n;
    // best is both the limit handed to rayCollider and the value the walk culls by, so a nearer
    // hit shortens the rest of the search. Of two hits at the same distance the one visited last
    // is kept.
    if (rayCollider(*impl_->world, impl_->entries[index], ray, best, t, n) && t <= best) {
      best = t;
      bestIndex = int(index);
      bestNormal = n;
    }
  };
  const glm::vec3 end = ray.origin + ray.dir * best;
  visitAlongRay<false>(*impl_, glm::min(ray.origin, end), glm::max(ray.origin, end), ray, best, visit);
  if (bestIndex < 0) return false;
  out.collider = impl_->idOf(uint32_t(bestIndex));
  out.user = impl_->entries[bestIndex].user;
  out.distance = best;
  out.point = ray.origin + ray.dir * best;
  out.normal = bestNormal;
  return true;
}

void PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<ColliderId>& out,
                                 const QueryFilter& filter) const {
  out.clear();
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !finite3(center)) return;
  std::vector<uint32_t> found;
  struct Collect final : btBroadphaseAabbCallback {
    explicit Collect(std::vector<uint32_t>& o) : list(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
      list.push_back(Impl::indexOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
      return true;
    }
    std::vector<uint32_t>& list;
  } collect(found);
  impl_->broadphase->aabbTest(toBt(center - glm::vec3(radius)), toBt(center + glm::vec3(radius)), collect);
  // Broadphase order depends on how its trees are built; sorting by index makes the result order
  // independent of that.
  std::sort(found.begin(), found.end());
  for (uint32_t index : found) {
    if (!impl_->visible(index, filter)) continue;
    if (sphereTouches(*impl_->world, impl_->entries[index], center, radius)) out.push_back(impl_->idOf(index));
  }
}

bool PhysicsWorld::sweepCapsule(const glm::vec3& center, float radius, float height, const glm::vec3& motion,
                                SweepHitInfo& out, const QueryFilter& filter) const {
  // 1e-12 is the square of the shortest accepted motion, 1e-6. Writing the test as a negation
  // refuses NaN too.
  if (!(glm::dot(motion, motion) >= 1e-12f) || !finite3(center) || !finite3(motion)) return false;
  impl_->keepTreesTidy();
  const float length = glm::length(motion);
  SweptCapsule cast;
  cast.radius = radius;
  // Half the distance between the cap centres: height 1.8 and radius 0.4 give 0.9 - 0.4 = 0.5. A
  // height below the diameter is clamped to 0, which makes the capsule a sphere.
  cast.halfSegment = std::max(0.0f, height * 0.5f - radius);
  cast.dir = motion / length;
  const glm::vec3 grow(radius, radius + cast.halfSegment, radius);
  // Growing each collider's box by the capsule's half extents lets the centre's path stand for the
  // whole capsule, so one ray test per box finds the candidates.
  const Ray ray = makeRay(center, cast.dir, grow);
  // Upright boxes, spheres and capsules are solved exactly; other shapes go through Bullet's convex cast.
  std::optional<btCapsuleShape> capsule;
  const btTransform from(btQuaternion::getIdentity(), toBt(center));
  const btTransform to(btQuaternion::getIdentity(), toBt(center + motion));
  float best = length;
  int bestIndex = -1;
  glm::vec3 bestNormal(0.0f), bestPoint(0.0f);
  auto visit = [&](uint32_t index) {
    if (!impl_->visible(index, filter)) return;
    const ColliderEntry& e = impl_->entries[index];
    const btTransform& xf = e.object->getWorldTransform();
    const btMatrix3x3& basis = xf.getBasis();
    const glm::vec3 p = toGlm(xf.getOrigin());
    SweptCapsule::Touch touch;
    bool exact = true, hit = false;
    if (e.kind == ShapeKind::Box && upright(basis)) {
      SweptCapsule local = cast;
      local.center = toGlm(toBt(center - p) * basis);
      local.dir = toGlm(toBt(cast.dir) * basis);
      hit = local.castBox(e.halfExtents, best, touch);
      touch.normal = toGlm(basis * toBt(touch.normal));
      touch.point = p + toGlm(basis * toBt(touch.point));
    } else if (e.kind == ShapeKind::Sphere || (e.kind == ShapeKind::Capsule && upright(basis))) {
      // Both upright and round about Y: turning about Y changes nothing, so only the offset matters.
      SweptCapsule local = cast;
      local.center = center - p;
      hit = local.castCapsule(e.radius, e.kind == ShapeKind::Capsule ? e.halfSegment : 0.0f, best, touch);
      touch.point += p;
    } else {
      exact = false;
      // btCapsuleShape takes the distance between the cap centres and not the total height, so 1.8
      // with radius 0.4 becomes 1.0. It is built at most once per sweep, when the first shape
      // needs it.
      if (!capsule) capsule.emplace(radius, cast.halfSegment * 2.0f);
      SweepCallback cb(*impl_, filter, from.getOrigin(), to.getOrigin());
      cb.m_closestHitFraction = best / length;
      btCollisionWorld::objectQuerySingle(&*capsule, from, to, e.object.get(), e.btShape.get(), xf, cb, 0.0f);
      if (cb.m_hitCollisionObject) {  // hasHit() would only compare the fraction this walk started it at
        hit = true;
        touch.distance = cb.m_closestHitFraction * length;
        touch.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
        touch.point = toGlm(cb.m_hitPointWorld);
      }
    }
    // best starts at the full length, so an exact touch right at the end of the motion is no hit,
    // and of two exact touches at equal distance the first visited stays. A Bullet touch may equal
    // best and still be taken.
    if (hit && (touch.distance < best || (!exact && touch.distance <= best))) {
      best = touch.distance;
      bestIndex = int(index);
      bestNormal = touch.normal;
      bestPoint = touch.point;
    }
  };
  const glm::vec3 end = center + motion;
  visitAlongRay<true>(*impl_, glm::min(center, end) - grow, glm::max(center, end) + grow, ray, best, visit);
  if (bestIndex < 0) return false;
  out.collider = impl_->idOf(uint32_t(bestIndex));
  out.user = impl_->entries[bestIndex].user;
  out.fraction = best / length;
  out.point = bestPoint;
  out.normal = bestNormal;
  return true;
}

glm::vec3 PhysicsWorld::depenetrateCapsule(const glm::vec3& center, float radius, float height,
                                           const QueryFilter& filter, int iterations) const {
  impl_->keepTreesTidy();
  SweptCapsule probeShape;
  probeShape.radius = radius;
  probeShape.halfSegment = std::max(0.0f, height * 0.5f - radius);
  const glm::vec3 reach(radius, radius + probeShape.halfSegment, radius);
  // Bullet's contact test, for shapes without an exact answer, needs a probe object; most moves never do.
  std::optional<btCapsuleShape> capsule;
  std::optional<btCollisionObject> probe;
  glm::vec3 total(0.0f);
  // Each round moves out of the deepest overlap alone, then measures again from the new place.
  // Adding up all overlaps would overshoot where two boxes side by side form one floor: both 0.05
  // deep, they would lift by 0.1. If the rounds run out, the returned offset may still leave an
  // overlap.
  for (int i = 0; i < iterations; ++i) {
    const glm::vec3 c = center + total;
    float deepest = 0.0f;
    glm::vec3 push(0.0f);
    auto visit = [&](uint32_t index) {
      if (!impl_->visible(index, filter)) return;
      const ColliderEntry& e = impl_->entries[index];
      const btTransform& xf = e.object->getWorldTransform();
      const btMatrix3x3& basis = xf.getBasis();
      const glm::vec3 p = toGlm(xf.getOrigin());
      float depth = 0.0f;
      glm::vec3 out(0.0f);
      if (e.kind == ShapeKind::Box && upright(basis)) {
        SweptCapsule local = probeShape;
        local.center = toGlm(toBt(c - p) * basis);
        depth = local.penetrationBox(e.halfExtents, out);
        out = toGlm(basis * toBt(out));
      } else if (e.kind == ShapeKind::Sphere || (e.kind == ShapeKind::Capsule && upright(basis))) {
        SweptCapsule local = probeShape;
        local.center = c - p;
        depth = local.penetrationCapsule(e.radius, e.kind == ShapeKind::Capsule ? e.halfSegment : 0.0f, out);
      } else {
        if (!probe) {
          capsule.emplace(radius, probeShape.halfSegment * 2.0f);
          probe.emplace();
          probe->setCollisionShape(&*capsule);
        }
        probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(c)));
        PenetrationCallback cb(*impl_, filter, &*probe);
        impl_->world->contactPairTest(&*probe, e.object.get(), cb);
        depth = cb.deepest;
        out = toGlm(cb.push);
      }
      if (depth > deepest) {
        deepest = depth;
        push = out;
      }
    };
    const btDbvtVolume box = btDbvtVolume::FromMM(toBt(c - reach), toBt(c + reach));
    if (const NearbyColliders* near = impl_->nearbyFor(c - reach, c + reach)) {
      for (const NearbyColliders::Item& item : near->items)
        if (Intersect(item.volume, box)) visit(item.index);
    } else {
      walkBox(*impl_->broadphase, box.Mins(), box.Maxs(), [&](uint32_t index, const btDbvtVolume&) { visit(index); });
    }
    if (deepest <= 1e-4f) break;
    // The extra 1e-3 ends the push just clear of the surface. A capsule sunk 0.02 into a flat
    // floor rises by 0.021, and the next round finds nothing deeper than 1e-4 and stops.
    total += push * (deepest + 1e-3f);
  }
  return total;
}

void PhysicsWorld::collectStaticTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices,
                                          uint32_t layerMask) const {
  for (const ColliderEntry& e : impl_->entries) {
    // Only solid scenery that stays put is collected. Its triangles are appended, so whatever the
    // caller's arrays already hold is kept.
    if (!e.alive || !e.enabled || e.isTrigger || e.hasBody || e.mobile) continue;
    if (!(layerMask & (1u << e.layer))) continue;
    const btTransform& xf = e.object->getWorldTransform();
    const glm::vec3 p = toGlm(xf.getOrigin());
    const glm::quat q = toGlm(xf.getRotation());
    switch (e.kind) {
      case ShapeKind::Box:
        addBox(vertices, indices, p, q, e.halfExtents);
        break;
      // The comparison counts as 1 for a capsule and 0 for a sphere, so the half segment lengthens
      // only the capsule's box: radius 0.4 and half segment 0.5 give half extents (0.4, 0.9, 0.4).
      case ShapeKind::Sphere:
      case ShapeKind::Capsule:
        // Round shapes walk like their boxes for the navigation mesh.
        addBox(vertices, indices, p, q, glm::vec3(e.radius, e.radius + e.halfSegment * (e.shape.kind == ShapeKind::Capsule), e.radius));
        break;
      case ShapeKind::Mesh: {
        const uint32_t base = uint32_t(vertices.size());
        const glm::quat oq = e.pose.rotation;
        const glm::vec3 origin = e.pose.position + oq * e.offset;
        // Scale is applied first, along the mesh's own axes, then the rotation and the origin;
        // scaling after the turn would skew a rotated mesh.
        for (const glm::vec3& v : e.shape.vertices) vertices.push_back(origin + oq * (v * e.pose.scale));
        for (uint32_t i : e.shape.indices) indices.push_back(base + i);
        break;
      }
      case ShapeKind::Heightfield: {
        const ShapeDesc& s = e.shape;
        const uint32_t base = uint32_t(vertices.size());
        const glm::quat oq = e.pose.rotation;
        // Bullet centres a heightfield shape on the middle of its bounds, while these samples
        // count from the first one, so the vertices are built from the pose and not from the
        // object's transform.
        const glm::vec3 origin = e.pose.position + oq * (s.center * e.pose.scale);
        for (int r = 0; r < s.rows; ++r)
          for (int c = 0; c < s.columns; ++c)
            vertices.push_back(origin + oq * (glm::vec3(static_cast<float>(c) * s.cellSize,
                                                         s.heights[size_t(r) * s.columns + c],
                                                         static_cast<float>(r) * s.cellSize) * e.pose.scale));
        // Splits each grid cell into two triangles. With 4 columns, the cell at row 1, column 2
        // has corners 6, 7, 10 and 11 past base and gives 6, 10, 7 and 7, 10, 11, which face up
        // under positive scales. A grid with fewer than two rows or columns adds no triangles.
        for (int r = 0; r + 1 < s.rows; ++r)
          for (int c = 0; c + 1 < s.columns; ++c) {
            const uint32_t i0 = base + uint32_t(r * s.columns + c), i1 = i0 + 1, i2 = i0 + uint32_t(s.columns),
                           i3 = i2 + 1;
            for (uint32_t i : {i0, i2, i1, i1, i2, i3}) indices.push_back(i);
          }
        break;
      }
    }
  }
}

}  // namespace pd
