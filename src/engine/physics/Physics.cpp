/*
 * Static entry points that turn game-side queries into calls on the current PhysicsSystem's world.
 * They first flush pending changes, so colliders enabled a moment ago are found, then translate
 * the ids or user values that come back into component references. With no system running, queries
 * report nothing and IgnoreCollision does nothing.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace pd {

namespace {

bool cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
          const QueryFilter& filter) {
  PhysicsSystem* p = PhysicsSystem::current();
  if (p) p->flushPending();
  RayHitInfo info;
  // A miss returns before hit is written, so the caller's struct keeps its old contents.
  if (!p || !p->world().raycast(origin, direction, maxDistance, info, filter)) return false;
  hit.collider = PhysicsSystem::colliderFromUser(info.user);
  Collider* c = hit.collider.get();
  hit.object = c ? Ref<SceneObject>(&c->object()) : Ref<SceneObject>{};
  hit.point = info.point;
  hit.normal = info.normal;
  hit.distance = info.distance;
  return true;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask) {
  QueryFilter f;
  f.layerMask = layerMask;
  return cast(origin, direction, maxDistance, hit, f);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, const SceneObject* ignore, bool hitTriggers) {
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = hitTriggers;
  // Excluding by group skips the colliders of the whole object, not just one of them.
  if (ignore) f.excludeGroup = PhysicsSystem::groupOf(*ignore);
  return cast(origin, direction, maxDistance, hit, f);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                  bool hitTriggers) {
  std::vector<Ref<Collider>> out;
  PhysicsSystem* p = PhysicsSystem::current();
  if (!p) return out;
  p->flushPending();
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = hitTriggers;
  std::vector<ColliderId> ids;
  p->world().overlapSphere(center, radius, ids, f);
  out.reserve(ids.size());
  for (ColliderId id : ids)
    if (Ref<Collider> c = p->colliderOf(id)) out.push_back(c);
  return out;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsSystem* p = PhysicsSystem::current();
  if (!p) return;
  p->flushPending();
  // Ids are valid only in the world, so a pair with a disabled collider is left unchanged.
  if (!a.inWorld() || !b.inWorld()) return;
  // A component may own more than one world collider (a character's moving capsule): all of them ignore.
  std::vector<ColliderId> as, bs;
  p->world().collidersOfUser(p->world().user(a.id()), as);
  p->world().collidersOfUser(p->world().user(b.id()), bs);
  for (ColliderId x : as)
    for (ColliderId y : bs) p->world().ignoreCollision(x, y, ignore);
}

// Sets one bit per layer: {0, 3} gives 1 + 8 = 9. Numbers out of range are dropped, which also
// avoids shifting by a negative amount.
uint32_t Physics::LayerMask(std::initializer_list<int> layers) {
  uint32_t mask = 0;
  for (int l : layers)
    if (l >= 0 && l < kPhysicsLayerCount) mask |= 1u << l;
  return mask;
}

}  // namespace pd
