#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace pd {

namespace {

/// Lets Bullet pair only what the layer matrix, the ignore list and the body kinds allow.
struct PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return world.pairCollides(PhysicsWorld::Impl::indexOf(a), PhysicsWorld::Impl::indexOf(b));
  }
  const PhysicsWorld::Impl& world;
};

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// --- Impl -----------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
  // Contacts and pair algorithms come from pools that Bullet fills (touching every page) when the world is
  // made; a level has a few dozen moving bodies, so small pools serve it, and Bullet takes more from the heap
  // on the rare frame that needs them.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // Pairs are looked for once per step rather than on every move: characters and moved scenery are put in
  // place many times between steps, and each immediate search walks the whole static tree.
  broadphase->m_deferedcollide = true;
  broadphase->setVelocityPrediction(0.25f);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(toBt(s.gravity));
  // Static colliders never move on their own; the ones we move get their bounds refreshed by hand.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& e : entries)
    if (e.alive) removeFromWorld(e);
}

ColliderEntry* PhysicsWorld::Impl::find(ColliderId id) {
  if (!id.valid() || id.index >= entries.size()) return nullptr;
  ColliderEntry& e = entries[id.index];
  return e.alive && e.generation == id.generation ? &e : nullptr;
}

const ColliderEntry* PhysicsWorld::Impl::find(ColliderId id) const {
  return const_cast<Impl*>(this)->find(id);
}

bool PhysicsWorld::Impl::pairCollides(uint32_t a, uint32_t b) const {
  const ColliderEntry& ea = entries[a];
  const ColliderEntry& eb = entries[b];
  if (ea.isTrigger || eb.isTrigger) return false;  // overlaps of triggers are tracked separately
  if (!ea.isDynamic() && !eb.isDynamic()) return false;
  if (ea.group != 0 && ea.group == eb.group) return false;
  if (!(layerMatrix[ea.layer] & (1u << eb.layer))) return false;
  return !ignoredPairs.contains(pairKey(a, b));
}

bool PhysicsWorld::Impl::pairTriggers(uint32_t a, uint32_t b) const {
  if (a == b) return false;
  const ColliderEntry& ea = entries[a];
  const ColliderEntry& eb = entries[b];
  if (!eb.enabled || !ea.enabled) return false;
  // Two colliders that never move cannot start or stop touching: static scenery is not watched.
  if (!ea.mobile && !eb.mobile) return false;
  if (ea.group != 0 && ea.group == eb.group) return false;
  if (!(layerMatrix[ea.layer] & (1u << eb.layer))) return false;
  return !ignoredPairs.contains(pairKey(a, b));
}

bool PhysicsWorld::Impl::visible(uint32_t index, const QueryFilter& f) const {
  const ColliderEntry& e = entries[index];
  if (!e.enabled) return false;
  if (!(f.layerMask & (1u << e.layer))) return false;
  if (e.isTrigger && !f.hitTriggers) return false;
  if (f.mobileOnly && !e.mobile) return false;
  if (f.exclude.valid() && f.exclude.index == index && f.exclude.generation == e.generation) return false;
  // Most movers ignore nothing: their own list says so without a look in the pair set.
  if (f.skipIgnoredOfExclude && f.exclude.valid() && f.exclude.index < entries.size() &&
      !entries[f.exclude.index].ignored.empty() && ignoredPairs.contains(pairKey(f.exclude.index, index)))
    return false;
  return f.excludeGroup == 0 || e.group != f.excludeGroup;
}

bool PhysicsWorld::Impl::buildShape(ColliderEntry& e) {
  const ShapeDesc& s = e.shape;
  const glm::vec3 sc = e.pose.scale;
  e.kind = s.kind;
  e.offset = s.center * sc;
  switch (s.kind) {
    case ShapeKind::Box: {
      e.halfExtents = glm::abs(s.size * sc) * 0.5f;
      if (!(e.halfExtents.x > 0 && e.halfExtents.y > 0 && e.halfExtents.z > 0)) return false;
      auto box = std::make_unique<btBoxShape>(toBt(e.halfExtents));
      // Keep the collision margin inside thin boxes.
      box->setMargin(std::min(0.04f, std::min({e.halfExtents.x, e.halfExtents.y, e.halfExtents.z}) * 0.5f));
      e.btShape = std::move(box);
      return true;
    }
    case ShapeKind::Sphere: {
      e.radius = s.radius * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
      if (!(e.radius > 0)) return false;
      e.btShape = std::make_unique<btSphereShape>(e.radius);
      return true;
    }
    case ShapeKind::Capsule: {
      e.radius = s.radius * maxAbs(sc.x, sc.z);
      const float height = s.height * std::fabs(sc.y);
      if (!(e.radius > 0) || !(height > 0)) return false;
      e.halfSegment = std::max(0.0f, height * 0.5f - e.radius);
      e.btShape = std::make_unique<btCapsuleShape>(e.radius, e.halfSegment * 2.0f);
      return true;
    }
    case ShapeKind::Mesh: {
      if (s.vertices.empty() || s.indices.size() < 3 || s.indices.size() % 3 != 0) return false;
      for (uint32_t i : s.indices)
        if (i >= s.vertices.size()) return false;
      btIndexedMesh part;
      part.m_numTriangles = int(s.indices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.shape.indices.data());
      part.m_triangleIndexStride = 3 * sizeof(uint32_t);
      part.m_numVertices = int(s.vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(e.shape.vertices.data());
      part.m_vertexStride = sizeof(glm::vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      e.mesh = std::make_unique<btTriangleIndexVertexArray>();
      e.mesh->addIndexedMesh(part, PHY_INTEGER);
      auto tri = std::make_unique<btBvhTriangleMeshShape>(e.mesh.get(), true, true);
      if (sc != glm::vec3(1.0f)) tri->setLocalScaling(toBt(sc));
      e.btShape = std::move(tri);
      return true;
    }
    case ShapeKind::Heightfield: {
      if (s.columns < 2 || s.rows < 2 || !(s.cellSize > 0) ||
          s.heights.size() != size_t(s.columns) * size_t(s.rows))
        return false;
      for (float h : s.heights)
        if (!std::isfinite(h)) return false;
      const auto [lo, hi] = std::minmax_element(s.heights.begin(), s.heights.end());
      auto hf = std::make_unique<btHeightfieldTerrainShape>(s.columns, s.rows, e.shape.heights.data(), *lo, *hi,
                                                            1, false);
      hf->setLocalScaling(btVector3(s.cellSize * sc.x, sc.y, s.cellSize * sc.z));
      // Bullet centres a heightfield on its bounds; the game puts sample (0, 0) at the object's origin.
      const glm::vec3 half(static_cast<float>(s.columns - 1) * s.cellSize * 0.5f, (*lo + *hi) * 0.5f,
                           static_cast<float>(s.rows - 1) * s.cellSize * 0.5f);
      e.offset += half * sc;
      e.btShape = std::move(hf);
      return true;
    }
  }
  return false;
}

btTransform PhysicsWorld::Impl::shapeTransform(const ColliderEntry& e) const {
  const btQuaternion rot = toBt(glm::normalize(e.pose.rotation));
  return btTransform(rot, toBt(e.pose.position + e.pose.rotation * e.offset));
}

void PhysicsWorld::Impl::makeObject(ColliderEntry& e, uint32_t index) {
  if (e.hasBody) {
    const bool dynamic = !e.body.isKinematic;
    const float mass = dynamic ? std::max(e.body.mass, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) e.btShape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.btShape.get(), inertia);
    info.m_startWorldTransform = shapeTransform(e);
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    if (!dynamic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Bodies never doze off: a game has few of them, and a sleeping one would hang in the air when the
      // floor under it is switched off or moved away.
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setLinearVelocity(toBt(e.body.velocity));
      if (e.body.freezeRotation) body->setAngularFactor(0.0f);
    }
    if (!e.body.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    e.object = std::move(body);
  } else {
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.btShape.get());
    e.object->setWorldTransform(shapeTransform(e));
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  if (e.isTrigger)
    e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  e.object->setUserIndex(int(index));
}

void PhysicsWorld::Impl::addToWorld(ColliderEntry& e) {
  if (e.inWorld) return;
  if (auto* rb = e.rigid()) {
    world->addRigidBody(rb);
    if (!e.body.useGravity) rb->setGravity(btVector3(0, 0, 0));
  } else {
    world->addCollisionObject(e.object.get());
    // Bullet refreshes the bounds of every awake object each step, and a refreshed proxy leaves the static
    // tree for the moving one. Colliders without a body only move through setPose, which refreshes them.
    e.object->setActivationState(ISLAND_SLEEPING);
  }
  refreshLeaf(e.object.get());
  e.inWorld = true;
  ++treeChurn;
  if (e.isTrigger) triggers.push_back(uint32_t(e.object->getUserIndex()));
}

void PhysicsWorld::Impl::removeFromWorld(ColliderEntry& e) {
  if (!e.inWorld) return;
  if (auto* rb = e.rigid())
    world->removeRigidBody(rb);
  else
    world->removeCollisionObject(e.object.get());
  e.inWorld = false;
  ++treeChurn;
  treesChanged();
  const uint32_t index = uint32_t(e.object->getUserIndex());
  std::erase(triggers, index);
}

void PhysicsWorld::Impl::rebuildTrees(int bottomUpBelow) {
  // Two broadphase passes move scenery that stayed put into the static tree; then both trees are rebuilt.
  for (int i = 0; i < 2; ++i) broadphase->calculateOverlappingPairs(dispatcher.get());
  broadphase->m_sets[0].optimizeTopDown(bottomUpBelow);
  broadphase->m_sets[1].optimizeTopDown(bottomUpBelow);
  // Bullet would go on re-inserting static leaves a few per step, which only wears a tree built whole.
  broadphase->m_fixedleft = 0;
  treeChurn = 0;
  treesChanged();
}

void PhysicsWorld::Impl::emit(PhysicsEventKind kind, const TrackedPair& p) {
  PhysicsEvent ev;
  ev.kind = kind;
  ev.a = p.a;
  ev.b = p.b;
  ev.userA = entries[p.a.index].user;
  ev.userB = entries[p.b.index].user;
  ev.point = p.point;
  ev.normal = p.normal;
  ev.relativeVelocity = p.relativeVelocity;
  events.push_back(ev);
}

void PhysicsWorld::Impl::dropPairsOf(uint32_t index) {
  auto drop = [&](std::vector<TrackedPair>& pairs, PhysicsEventKind exit) {
    std::erase_if(pairs, [&](const TrackedPair& p) {
      if (p.a.index != index && p.b.index != index) return false;
      emit(exit, p);
      return true;
    });
  };
  drop(triggerPairs, PhysicsEventKind::TriggerExit);
  drop(contactPairs, PhysicsEventKind::CollisionExit);
}

}  // namespace pd

namespace pd {

namespace {

/// Collects the slot indices of every proxy a bounding box touches.
struct CollectProxies final : btBroadphaseAabbCallback {
  explicit CollectProxies(std::vector<uint32_t>& o) : out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out.push_back(PhysicsWorld::Impl::indexOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    return true;
  }
  std::vector<uint32_t>& out;
};

/// Tells whether two shapes touch or overlap.
struct TouchResult final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 1e-4f) touched = true;
    return 0;
  }
  bool touched = false;
};

}  // namespace

bool PhysicsWorld::Impl::shapesTouch(const ColliderEntry& a, const ColliderEntry& b) const {
  // Triggers mostly are spheres and boxes around moving things: those pairs get exact answers without GJK.
  if (a.kind == ShapeKind::Sphere || b.kind == ShapeKind::Sphere) {
    const ColliderEntry& s = a.kind == ShapeKind::Sphere ? a : b;
    const ColliderEntry& other = &s == &a ? b : a;
    return sphereTouches(*world, other, toGlm(s.object->getWorldTransform().getOrigin()), s.radius);
  }
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
    const btMatrix3x3& ra = a.object->getWorldTransform().getBasis();
    const btMatrix3x3& rb = b.object->getWorldTransform().getBasis();
    auto aligned = [](const btMatrix3x3& m) {
      return std::fabs(m[0][0]) > 0.99999f && std::fabs(m[1][1]) > 0.99999f && std::fabs(m[2][2]) > 0.99999f;
    };
    if (aligned(ra) && aligned(rb)) {
      const glm::vec3 d = glm::abs(toGlm(a.object->getWorldTransform().getOrigin() - b.object->getWorldTransform().getOrigin()));
      const glm::vec3 reach = a.halfExtents + b.halfExtents;
      return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
  }
  TouchResult result;
  world->contactPairTest(a.object.get(), b.object.get(), result);
  return result.touched;
}

void PhysicsWorld::Impl::diffPairs(std::vector<TrackedPair>& tracked, std::vector<TrackedPair>& now,
                                   PhysicsEventKind enter, PhysicsEventKind exit) {
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](const TrackedPair& x, const TrackedPair& y) { return x.key == y.key; }),
            now.end());
  // Both lists are sorted by key: one merge finds what ended and what began.
  size_t i = 0, j = 0;
  while (i < tracked.size() || j < now.size()) {
    if (j == now.size() || (i < tracked.size() && tracked[i].key < now[j].key)) {
      emit(exit, tracked[i++]);
    } else if (i == tracked.size() || now[j].key < tracked[i].key) {
      emit(enter, now[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  tracked.swap(now);
}

void PhysicsWorld::Impl::updateTriggers() {
  std::vector<TrackedPair> now;
  for (uint32_t t : triggers) {
    const ColliderEntry& te = entries[t];
    btVector3 lo, hi;
    te.btShape->getAabb(te.object->getWorldTransform(), lo, hi);
    candidates.clear();
    CollectProxies collect(candidates);
    broadphase->aabbTest(lo, hi, collect);
    for (uint32_t o : candidates) {
      if (!pairTriggers(t, o)) continue;
      // Two triggers meet from both sides; the lower slot reports the pair.
      if (entries[o].isTrigger && o < t) continue;
      if (!shapesTouch(te, entries[o])) continue;
      TrackedPair p;
      p.key = pairKey(t, o);
      p.a = idOf(t);
      p.b = idOf(o);
      now.push_back(p);
    }
  }
  diffPairs(triggerPairs, now, PhysicsEventKind::TriggerEnter, PhysicsEventKind::TriggerExit);
}

void PhysicsWorld::Impl::updateContacts() {
  std::vector<TrackedPair> now;
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int best = -1;
    btScalar bestDistance = 0.01f;  // resting contacts hover just inside Bullet's margin
    for (int c = 0; c < m->getNumContacts(); ++c) {
      const btScalar d = m->getContactPoint(c).getDistance();
      if (d <= bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    if (best < 0) continue;
    const uint32_t a = indexOf(m->getBody0());
    const uint32_t b = indexOf(m->getBody1());
    const btManifoldPoint& cp = m->getContactPoint(best);
    TrackedPair p;
    p.key = pairKey(a, b);
    p.a = idOf(a);
    p.b = idOf(b);
    p.point = toGlm(cp.getPositionWorldOnB());
    p.normal = toGlm(cp.m_normalWorldOnB);
    auto vel = [&](uint32_t k) { return entries[k].isDynamic() ? entries[k].preStepVelocity : glm::vec3(0.0f); };
    p.relativeVelocity = vel(a) - vel(b);
    now.push_back(p);
  }
  diffPairs(contactPairs, now, PhysicsEventKind::CollisionEnter, PhysicsEventKind::CollisionExit);
}

}  // namespace pd
