/*
 * Implements the public physics interface over Bullet. Collider ids resolve through
 * generation-checked slots, and an id that no longer matches makes a call do nothing or return a
 * neutral value. Each slot keeps the game's own description next to the Bullet object built from
 * it, so changes update both and refresh or re-add the object where Bullet caches something. Time
 * enters through advance(), which cuts it into fixed steps. A step simulates bodies, applies drag,
 * then compares touching pairs with the previous step to queue events, which wait until
 * takeEvents() collects them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorldImpl.h"

namespace pd {

namespace {

// Layers index the matrix and serve as shift counts in masks, so an unchecked value would read out
// of bounds or shift by an undefined amount.
bool validLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A NaN that reached Bullet's trees would poison every later query, so poses are checked at the door.
bool finite(const Pose& p) {
  // The last test rejects a rotation of almost zero length (1e-6 or less), because
  // shapeTransform() normalizes it and would divide by about zero.
  return finite(p.position) && finite(p.scale) && std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) &&
         std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) && glm::dot(p.rotation, p.rotation) > 1e-12f;
}

}  // namespace

// --- PhysicsWorld ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

ColliderId PhysicsWorld::addCollider(const ColliderDesc& desc, const Pose& pose, PhysicsError* error) {
  auto fail = [&](PhysicsError why) {
    if (error) *error = why;
    return ColliderId{};
  };
  if (!validLayer(desc.layer)) return fail(PhysicsError::BadLayer);
  if (!finite(pose)) return fail(PhysicsError::BadPose);
  uint32_t index;
  // Freed slots are reused first, last freed first. The generation is left alone here;
  // removeCollider() already raised it, so ids of the former occupant no longer match.
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    index = uint32_t(impl_->entries.size());
    impl_->entries.emplace_back();
  }
  ColliderEntry& e = impl_->entries[index];
  e.shape = desc.shape;
  e.pose = pose;
  e.isTrigger = desc.isTrigger;
  e.layer = desc.layer;
  e.group = desc.group;
  e.user = desc.user;
  e.mobile = false;
  e.hasBody = false;
  e.body = {};
  // buildShape() reads the shape and the pose's scale from the entry, so both are filled in
  // beforehand. On failure the slot goes back to the free list, still not alive.
  if (!impl_->buildShape(e)) {
    e.btShape.reset();
    e.mesh.reset();
    e.shape = {};
    impl_->freeSlots.push_back(index);
    return fail(PhysicsError::BadShape);
  }
  // With hasBody false this makes a static collision object; attachBody() later replaces it with a
  // rigid body.
  impl_->makeObject(e, index);
  e.alive = true;
  e.enabled = true;
  impl_->addToWorld(e);
  ++impl_->liveCount;
  if (error) *error = PhysicsError::None;
  return impl_->idOf(index);
}

bool PhysicsWorld::removeCollider(ColliderId id) {
  ColliderEntry* e = impl_->find(id);
  if (!e) return false;
  // Exits are queued first, while the entry still holds the user value that emit() copies into the
  // event.
  impl_->dropPairsOf(id.index);
  impl_->removeFromWorld(*e);
  // Ignore keys are built from slot indices without generations. One left behind would silently
  // apply to the next collider that takes this slot.
  for (uint32_t other : e->ignored) {
    impl_->ignoredPairs.erase(pairKey(id.index, other));
    std::erase(impl_->entries[other].ignored, id.index);
  }
  e->ignored.clear();
  // Teardown runs from user to used: the object points at the Bullet shape, a mesh shape at the
  // mesh array, and that array at the vertices and indices inside e->shape.
  e->object.reset();
  e->btShape.reset();
  e->mesh.reset();
  e->shape = {};
  e->alive = false;
  e->enabled = false;
  // Raising the generation invalidates every copy of the id: one made for slot 5 at generation 1
  // fails once the slot is at 2. Zero is skipped on wraparound.
  if (++e->generation == 0) e->generation = 1;
  impl_->freeSlots.push_back(id.index);
  --impl_->liveCount;
  return true;
}

bool PhysicsWorld::contains(ColliderId id) const { return impl_->find(id) != nullptr; }

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  ColliderEntry* e = impl_->find(id);
  if (!e || e->enabled == enabled) return;
  e->enabled = enabled;
  if (enabled) {
    e->object->setWorldTransform(impl_->shapeTransform(*e));
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms. Closing the gap keeps a move made while disabled from turning into a burst of
    // speed.
    if (auto* rb = e->rigid()) rb->setInterpolationWorldTransform(rb->getWorldTransform());
    impl_->addToWorld(*e);
    if (e->hasBody) e->object->activate(true);
  } else {
    // Dropping the pairs here also takes them off the tracked lists, so the next step does not
    // report the same exits again.
    impl_->dropPairsOf(id.index);
    impl_->removeFromWorld(*e);
  }
}

void PhysicsWorld::setPose(ColliderId id, const Pose& pose) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !finite(pose)) return;
  // Compared before the stored pose is overwritten; differences up to 1e-5 per axis do not count
  // as a rescale and keep the current shape.
  const bool rescaled = glm::any(glm::greaterThan(glm::abs(pose.scale - e->pose.scale), glm::vec3(1e-5f)));
  e->pose = pose;
  // The first move marks a bodyless collider as mobile for good, unless setMobile() clears it.
  // pairTriggers() skips pairs in which neither side is mobile.
  if (!e->hasBody) e->mobile = true;
  if (rescaled) {
    // A new scale needs a new shape; the old one is dropped once the object lets go of it.
    auto oldShape = std::move(e->btShape);
    auto oldMesh = std::move(e->mesh);
    const bool wasIn = e->inWorld;
    // Tracked pairs are kept on purpose here, unlike in setTrigger(): a collider that still
    // touches after the rescale gets no exit and enter.
    impl_->removeFromWorld(*e);
    if (!impl_->buildShape(*e)) {
      e->btShape = std::move(oldShape);
      e->mesh = std::move(oldMesh);
    } else {
      e->object->setCollisionShape(e->btShape.get());
      if (e->isDynamic()) {
        btVector3 inertia(0, 0, 0);
        // Inertia depends on the shape, so it is computed anew. The mass floor matters because
        // Bullet turns a body of zero mass into a static one.
        e->btShape->calculateLocalInertia(std::max(e->body.mass, 1e-4f), inertia);
        e->rigid()->setMassProps(std::max(e->body.mass, 1e-4f), inertia);
        e->rigid()->updateInertiaTensor();
      }
    }
    if (wasIn) impl_->addToWorld(*e);
  }
  const btTransform t = impl_->shapeTransform(*e);
  e->object->setWorldTransform(t);
  if (auto* rb = e->rigid()) {
    // Kinematic bodies are left out so that Bullet still sees the distance moved and derives a
    // velocity from it, which lets them push what they hit.
    if (e->isDynamic()) {
      rb->setInterpolationWorldTransform(t);
      rb->activate(true);
    }
  }
  // Bullet refreshes bounds only for active objects here, and plain colliders are kept asleep, so
  // without this queries would find the collider at its old place.
  if (e->inWorld) impl_->refreshLeaf(e->object.get());
}

Pose PhysicsWorld::pose(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  if (!e) return {};
  // Only simulated bodies are moved by Bullet; for the others the stored pose is the current one.
  if (!e->isDynamic()) return e->pose;
  const btTransform& t = e->object->getWorldTransform();
  Pose p;
  p.rotation = toGlm(t.getRotation());
  // Undoes shapeTransform(), which placed the shape at position + rotation * offset. With offset
  // (0, 1, 0), no rotation and a Bullet origin of (3, 5, 0), the object is at (3, 4, 0).
  p.position = toGlm(t.getOrigin()) - p.rotation * e->offset;
  p.scale = e->pose.scale;
  return p;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !validLayer(layer) || e->layer == layer) return;
  e->layer = layer;
  // Only Bullet's cached pairs need this; trigger overlaps are tested against the layer matrix
  // afresh in each step.
  if (e->inWorld) impl_->refreshProxy(e->object.get());
}

int PhysicsWorld::layer(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  return e ? e->layer : -1;
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
  ColliderEntry* e = impl_->find(id);
  if (!e || e->isTrigger == isTrigger) return;
  const bool wasIn = e->inWorld;
  // The trigger list and Bullet's pair filter depend on isTrigger, so the collider leaves under
  // the old role and returns under the new one. Something still overlapping can therefore get an
  // exit now and an enter at the next step.
  if (wasIn) {
    impl_->dropPairsOf(id.index);
    impl_->removeFromWorld(*e);
  }
  e->isTrigger = isTrigger;
  int flags = e->object->getCollisionFlags();
  flags = isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e->object->setCollisionFlags(flags);
  if (wasIn) impl_->addToWorld(*e);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  return e && e->isTrigger;
}

uint64_t PhysicsWorld::user(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  return e ? e->user : 0;
}

void PhysicsWorld::setMobile(ColliderId id, bool mobile) {
  // A collider with a body stays mobile whatever the caller asks.
  if (ColliderEntry* e = impl_->find(id)) e->mobile = mobile || e->hasBody;
}

std::optional<std::pair<glm::vec3, glm::vec3>> PhysicsWorld::bounds(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  if (!e) return std::nullopt;
  btVector3 lo, hi;
  // Works for disabled colliders too, since they keep their shape and object and setPose() updates
  // the transform even outside the world.
  e->btShape->getAabb(e->object->getWorldTransform(), lo, hi);
  return std::make_pair(toGlm(lo), toGlm(hi));
}

void PhysicsWorld::collidersOfUser(uint64_t user, std::vector<ColliderId>& out) const {
  // Scans every slot, so the cost grows with the highest number of colliders held at once.
  // Disabled colliders are included, and out is not cleared.
  for (uint32_t i = 0; i < impl_->entries.size(); ++i)
    if (impl_->entries[i].alive && impl_->entries[i].user == user) out.push_back(impl_->idOf(i));
}

size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

// --- bodies -----------------------------------------------------------------------------------------

PhysicsError PhysicsWorld::attachBody(ColliderId id, const BodyDesc& body) {
  ColliderEntry* e = impl_->find(id);
  if (!e) return PhysicsError::NotFound;
  // Bullet's triangle mesh and heightfield shapes are meant for static geometry and give no usable
  // inertia for a moving body.
  if (e->shape.kind == ShapeKind::Mesh || e->shape.kind == ShapeKind::Heightfield) return PhysicsError::MeshOnBody;
  const bool wasIn = e->inWorld;
  if (wasIn) {
    impl_->dropPairsOf(id.index);
    impl_->removeFromWorld(*e);
  }
  e->hasBody = true;
  e->mobile = true;
  e->body = body;
  // Replaces the object, so the old one must be out of the world by now: Bullet holds plain
  // pointers to it. The new body starts at e->pose, which callers with a simulated body must bring
  // up to date first, as setKinematic() does.
  impl_->makeObject(*e, id.index);
  if (wasIn) impl_->addToWorld(*e);
  return PhysicsError::None;
}

void PhysicsWorld::detachBody(ColliderId id) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !e->hasBody) return;
  // Read while the body still exists: the simulated position lives only in Bullet's transform, and
  // makeObject() below places the plain object from e->pose.
  e->pose = pose(id);
  const bool wasIn = e->inWorld;
  if (wasIn) {
    impl_->dropPairsOf(id.index);
    impl_->removeFromWorld(*e);
  }
  e->hasBody = false;
  impl_->makeObject(*e, id.index);
  if (wasIn) impl_->addToWorld(*e);
}

bool PhysicsWorld::hasBody(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  return e && e->hasBody;
}

BodyDesc PhysicsWorld::body(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  if (!e || !e->hasBody) return {};
  BodyDesc b = e->body;
  // The stored description keeps the velocity last set; the simulation has changed it since, so
  // the live value replaces it.
  b.velocity = toGlm(e->rigid()->getLinearVelocity());
  return b;
}

void PhysicsWorld::setVelocity(ColliderId id, const glm::vec3& v) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !e->hasBody || !finite(v)) return;
  e->body.velocity = v;
  e->rigid()->setLinearVelocity(toBt(v));
  e->rigid()->activate(true);
}

glm::vec3 PhysicsWorld::velocity(ColliderId id) const {
  const ColliderEntry* e = impl_->find(id);
  return e && e->hasBody ? toGlm(e->rigid()->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(ColliderId id, const glm::vec3& v) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !e->hasBody || !finite(v)) return;
  e->rigid()->setAngularVelocity(toBt(v));
  e->rigid()->activate(true);
}

void PhysicsWorld::setDrag(ColliderId id, float drag) {
  // Nothing is passed to Bullet, as step() applies drag itself. Negative values become 0, and so
  // does NaN, because with this argument order std::max returns its first argument.
  if (ColliderEntry* e = impl_->find(id); e && e->hasBody) e->body.drag = std::max(0.0f, drag);
}

void PhysicsWorld::setAngularDrag(ColliderId id, float drag) {
  if (ColliderEntry* e = impl_->find(id); e && e->hasBody) e->body.angularDrag = std::max(0.0f, drag);
}

void PhysicsWorld::setMass(ColliderId id, float mass) {
  ColliderEntry* e = impl_->find(id);
  // Written as a negation so that NaN is refused along with zero and negative masses.
  if (!e || !e->hasBody || !(mass > 0)) return;
  e->body.mass = mass;
  // A kinematic body only remembers the mass; it takes effect when setKinematic() rebuilds the
  // body as a simulated one.
  if (!e->isDynamic()) return;
  btVector3 inertia(0, 0, 0);
  e->btShape->calculateLocalInertia(mass, inertia);
  e->rigid()->setMassProps(mass, inertia);
  e->rigid()->updateInertiaTensor();
}

void PhysicsWorld::setKinematic(ColliderId id, bool kinematic) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !e->hasBody || e->body.isKinematic == kinematic) return;
  // Velocity and pose are taken from the live body before attachBody() destroys it. Going through
  // attachBody() also queues exits for current touches, and those that persist enter again at the
  // next step.
  BodyDesc b = body(id);
  e->pose = pose(id);
  b.isKinematic = kinematic;
  if (kinematic) b.velocity = glm::vec3(0.0f);
  attachBody(id, b);
}

void PhysicsWorld::setUseGravity(ColliderId id, bool useGravity) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !e->hasBody) return;
  e->body.useGravity = useGravity;
  btRigidBody* rb = e->rigid();
  if (useGravity) {
    // Both calls are needed: the flag decides whether Bullet assigns world gravity when the body
    // is added again, while setGravity() changes the acceleration in use now.
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(toBt(impl_->settings.gravity));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  rb->activate(true);
}

void PhysicsWorld::addImpulse(ColliderId id, const glm::vec3& impulse) {
  ColliderEntry* e = impl_->find(id);
  if (!e || !e->isDynamic() || !finite(impulse)) return;
  // Changes the velocity at once by impulse / mass: an impulse of 10 on a mass of 2 adds 5 units
  // per second. Kinematic bodies were turned away above.
  e->rigid()->applyCentralImpulse(toBt(impulse));
  e->rigid()->activate(true);
}

// --- filtering --------------------------------------------------------------------------------------

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) return;
  auto set = [&](int x, int y) {
    // Row x holds one bit per layer it touches, and both rows are written to keep the matrix
    // symmetric. Separating layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    impl_->layerMatrix[x] = collide ? impl_->layerMatrix[x] | (1u << y) : impl_->layerMatrix[x] & ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Existing Bullet pairs between the layers are re-filtered.
  for (auto& e : impl_->entries)
    if (e.alive && e.inWorld && (e.layer == a || e.layer == b) && e.isDynamic())
      impl_->refreshProxy(e.object.get());
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return validLayer(a) && validLayer(b) && (impl_->layerMatrix[a] & (1u << b));
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const { return validLayer(layer) ? impl_->layerMatrix[layer] : 0; }

void PhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
  ColliderEntry* ea = impl_->find(a);
  ColliderEntry* eb = impl_->find(b);
  if (!ea || !eb || a == b) return;
  const uint64_t key = pairKey(a.index, b.index);
  if (ignore) {
    // Stopping on a repeated request keeps the per-collider lists free of duplicates. Those lists
    // mirror the pair set so that removeCollider() can clean up without searching all of it.
    if (!impl_->ignoredPairs.insert(key).second) return;
    ea->ignored.push_back(b.index);
    eb->ignored.push_back(a.index);
    if (ea->inWorld && eb->inWorld) {
      // Bullet asks the filter only when a pair is first offered, so one already in its cache
      // would go on colliding.
      impl_->world->getPairCache()->removeOverlappingPair(ea->object->getBroadphaseHandle(),
                                                           eb->object->getBroadphaseHandle(), impl_->dispatcher.get());
    }
    // A pair that stops touching by order of the game leaves quietly: no exit is sent.
    std::erase_if(impl_->triggerPairs, [&](const TrackedPair& p) { return p.key == key; });
    std::erase_if(impl_->contactPairs, [&](const TrackedPair& p) { return p.key == key; });
  } else {
    if (impl_->ignoredPairs.erase(key) == 0) return;
    std::erase(ea->ignored, b.index);
    std::erase(eb->ignored, a.index);
    // Let the broadphase offer the pair again.
    if (ea->inWorld && ea->isDynamic()) impl_->refreshProxy(ea->object.get());
    else if (eb->inWorld) impl_->refreshProxy(eb->object.get());
  }
}

bool PhysicsWorld::isIgnored(ColliderId a, ColliderId b) const {
  // The ids are checked first because the key carries no generation, and a stale id could
  // otherwise match a newer collider's pair.
  return impl_->find(a) && impl_->find(b) && impl_->ignoredPairs.contains(pairKey(a.index, b.index));
}

// --- stepping ---------------------------------------------------------------------------------------

int PhysicsWorld::advance(float seconds) {
  // Also refuses NaN, which would otherwise stay in the accumulator for good.
  if (!(seconds > 0)) return 0;
  const double dt = impl_->settings.fixedStep;
  impl_->accumulator += seconds;
  int steps = 0;
  // With a 1/60 step, advance(0.05f) leaves a hair less than one step after two have run; the
  // tolerance lets the third run. The accumulator may then dip slightly below zero, and the next
  // call evens it out.
  while (impl_->accumulator + dt * 1e-4 >= dt) {  // float seconds must not lose a step to rounding
    // Reached only when another step is still due. With the default limit of 8, a one-second frame
    // runs 8 of its 60 steps and drops the rest, while a frame owing exactly 8 loses nothing.
    if (steps == impl_->settings.maxStepsPerAdvance) {
      impl_->accumulator = 0.0;  // a stall: drop the backlog rather than spiral
      break;
    }
    impl_->accumulator -= dt;
    step();
    ++steps;
  }
  return steps;
}

void PhysicsWorld::step() {
  const float dt = impl_->settings.fixedStep;
  impl_->keepTreesTidy();
  bool anyBody = false;
  for (auto& e : impl_->entries) {
    if (!e.alive || !e.inWorld || !e.hasBody) continue;
    anyBody = true;
    // Saved before the solver changes it, so that a collision event reports the speed of the
    // impact and not what remains after the bounce.
    if (e.isDynamic()) e.preStepVelocity = toGlm(e.rigid()->getLinearVelocity());
  }
  // Without bodies Bullet has nothing to integrate and no pair to find (contacts need a simulated body), yet
  // its pair search would still meet every character with the ground and with its neighbours each step.
  if (anyBody) {
    // Zero substeps makes Bullet advance by exactly dt in one go, without its own time
    // accumulator; advance() already does that job.
    impl_->world->stepSimulation(dt, 0, dt);
    impl_->treesChanged();  // bodies moved, and scenery that stayed put settled into the static tree
  }
  // Drag as the game designers know it, applied once per step after gravity.
  for (auto& e : impl_->entries) {
    if (!e.alive || !e.inWorld || !e.isDynamic()) continue;
    btRigidBody* rb = e.rigid();
    // The factor stays between 0 and 1, so even huge drag cannot reverse the motion. With drag 2
    // and dt 1/60 it is about 0.968, turning a speed of 10 into 9.68.
    if (e.body.drag > 0) rb->setLinearVelocity(rb->getLinearVelocity() * (1.0f / (1.0f + e.body.drag * dt)));
    if (e.body.angularDrag > 0)
      rb->setAngularVelocity(rb->getAngularVelocity() * (1.0f / (1.0f + e.body.angularDrag * dt)));
  }
  impl_->time += dt;
  // Both passes run after all movement and even without bodies, since triggers also watch plain
  // colliders moved by setPose(). Contact events of a step are queued ahead of its trigger events.
  impl_->updateContacts();
  impl_->updateTriggers();
}

void PhysicsWorld::optimizeBroadphase() {
  impl_->rebuildTrees(128);  // Bullet's own default: the finest trees, worth their time at a level load
}

double PhysicsWorld::simulatedTime() const { return impl_->time; }

std::vector<PhysicsEvent> PhysicsWorld::takeEvents() {
  std::vector<PhysicsEvent> out;
  // Swapping empties the queue in the same move. An exit may name a collider that has since been
  // removed, so receivers should expect ids for which contains() is false.
  out.swap(impl_->events);
  return out;
}

bool PhysicsWorld::hasEvents() const { return !impl_->events.empty(); }

}  // namespace pd
