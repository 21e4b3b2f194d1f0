#pragma once
// Private to the physics module: the Bullet objects behind a PhysicsWorld.
#include <memory>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/PhysicsWorld.h"

namespace pd {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

/// One slot of the collider table.
struct ColliderEntry {
  // What queries read first sits together at the front.
  uint32_t generation = 1;
  bool alive = false;
  bool enabled = false;
  bool isTrigger = false;
  bool hasBody = false;
  ShapeKind kind = ShapeKind::Box;  // copy of shape.kind
  int layer = 0;
  uint64_t group = 0;
  glm::vec3 halfExtents{0.5f}; // scaled box half extents
  float radius = 0.5f;         // scaled sphere or capsule radius
  float halfSegment = 0.5f;    // capsule: half length of the inner segment
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when hasBody
  uint64_t user = 0;
  bool inWorld = false;
  bool mobile = false;
  ShapeDesc shape;
  Pose pose;
  glm::vec3 offset{0.0f};      // scaled shape centre (plus the heightfield's own offset) in object space
  BodyDesc body;
  glm::vec3 preStepVelocity{0.0f};  // simulated bodies: velocity before the step, for impact reports
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<uint32_t> ignored;              // slot indices of ignored partners

  bool isDynamic() const { return hasBody && !body.isKinematic; }
  btRigidBody* rigid() const { return hasBody ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

/// A pair of touching colliders remembered between steps.
struct TrackedPair {
  uint64_t key = 0;  // lower slot index in the high half
  ColliderId a{};
  ColliderId b{};
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
  bool operator<(const TrackedPair& o) const { return key < o.key; }
};

inline uint64_t pairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

/// The colliders around one spot, gathered from both trees with their tree boxes: a character's move asks
/// for a push-out and a few short sweeps around the same place, and testing this list instead of walking
/// the trees for each of them roughly halves what a move costs in a crowd. Any change to the trees makes it
/// stale (`PhysicsWorld::Impl::treeEpoch`).
struct NearbyColliders {
  struct alignas(16) Item {  // the box tests load its corners as aligned SSE lanes, as they do a tree node's
    btDbvtVolume volume;  // the leaf's box exactly as the tree holds it, so tests against it match a walk
    uint32_t index;
  };
  uint64_t epoch = 0;  // the tree epoch it was gathered at; 0: never
  glm::vec3 lo{0.0f}, hi{0.0f};
  std::vector<Item> items;

  bool covers(const glm::vec3& a, const glm::vec3& b) const {
    return a.x >= lo.x && a.y >= lo.y && a.z >= lo.z && b.x <= hi.x && b.y <= hi.y && b.z <= hi.z;
  }
};

/// True if a world-space sphere touches a collider.
bool sphereTouches(btCollisionWorld& world, const ColliderEntry& e, const glm::vec3& center, float radius);

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsSettings& s);
  ~Impl();

  PhysicsSettings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<ColliderEntry> entries;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;
  uint32_t layerMatrix[kPhysicsLayerCount];
  std::unordered_set<uint64_t> ignoredPairs;
  std::vector<uint32_t> triggers;  // slot indices of enabled triggers
  std::vector<TrackedPair> triggerPairs;
  std::vector<TrackedPair> contactPairs;
  std::vector<PhysicsEvent> events;
  double accumulator = 0.0;
  double time = 0.0;
  size_t treeChurn = 0;  // colliders added to or taken from the trees since they were last rebuilt
  uint64_t treeEpoch = 1;  // bumped by everything that adds, removes, moves or rebuilds a tree leaf
  NearbyColliders nearby;

  /// Marks the trees changed, so gathered neighbourhoods go stale.
  void treesChanged() { ++treeEpoch; }
  /// The gathered colliders covering the box [lo, hi], gathering them if the last gathering went stale and
  /// the box is small; null when the query must walk the trees (a long ray, or a second spot while the
  /// first is still fresh).
  const NearbyColliders* nearbyFor(const glm::vec3& lo, const glm::vec3& hi);

  ColliderEntry* find(ColliderId id);
  const ColliderEntry* find(ColliderId id) const;
  ColliderId idOf(uint32_t index) const { return {index, entries[index].generation}; }
  static uint32_t indexOf(const btCollisionObject* o) { return uint32_t(o->getUserIndex()); }

  /// True if Bullet should make contacts between the two slots.
  bool pairCollides(uint32_t a, uint32_t b) const;
  /// True if a trigger pair between the two slots should be reported.
  bool pairTriggers(uint32_t a, uint32_t b) const;
  /// True if a query with this filter sees the slot.
  bool visible(uint32_t index, const QueryFilter& f) const;

  bool buildShape(ColliderEntry& e);
  btTransform shapeTransform(const ColliderEntry& e) const;
  /// Rebuilds the broadphase trees once many colliders came or went since the last rebuild: trees grown one
  /// insertion at a time (a level load, a wave of props) make every later query slower.
  /// With Bullet's default bottom-up grouping of small subtrees a rebuild of 2,000 colliders takes about
  /// 15 ms; groups of 32 bring it under 3 ms and leave rays a few per cent slower, which suits the middle of play.
  void keepTreesTidy() {
    if (treeChurn >= 64 && treeChurn * 4 >= liveCount) rebuildTrees(32);
  }
  /// Moves a collider's tree leaf to where its object now is.
  void refreshLeaf(btCollisionObject* o) {
    world->updateSingleAabb(o);
    treesChanged();
  }
  /// Gives a collider a fresh broadphase proxy, so Bullet offers its pairs again.
  void refreshProxy(btCollisionObject* o) {
    world->refreshBroadphaseProxy(o);
    treesChanged();
  }
  /// Settles new scenery into the static tree and rebuilds both trees whole, grouping subtrees of fewer
  /// than bottomUpBelow leaves bottom-up (finer, slower).
  void rebuildTrees(int bottomUpBelow);
  void addToWorld(ColliderEntry& e);
  void removeFromWorld(ColliderEntry& e);
  void makeObject(ColliderEntry& e, uint32_t index);
  void dropPairsOf(uint32_t index);
  void emit(PhysicsEventKind kind, const TrackedPair& p);
  /// Replaces a tracked pair list with a fresh one, queueing enters and exits for the difference.
  void diffPairs(std::vector<TrackedPair>& tracked, std::vector<TrackedPair>& now, PhysicsEventKind enter,
                 PhysicsEventKind exit);
  void updateTriggers();
  void updateContacts();
  std::vector<uint32_t> candidates;  // scratch for trigger tracking
  bool shapesTouch(const ColliderEntry& a, const ColliderEntry& b) const;
};

}  // namespace pd
