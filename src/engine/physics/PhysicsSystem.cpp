/*
 * Keeps a PhysicsWorld and the scene's Collider and Rigidbody components in agreement, and turns
 * the world's events into calls on component hooks. Arrivals wait in pending lists until
 * flushPending inserts colliders first and bodies second, so a body finds its shape already in the
 * world. A fixed step pushes changed settings, then changed transforms, steps the world, writes
 * results back and delivers events last. Slots hold the last matrix of each collider and synced_
 * the last settings of each body; comparing against them tells outside changes from the
 * simulation's own results.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pd {

namespace {

// Packs the handle with the generation in the high half: generation 3, index 7 becomes
// 0x0000000300000007. colliderFromUser unpacks the same layout, so the two must change together.
uint64_t userOf(const Component& c) {
  const HandleId h = c.handleId();
  return (uint64_t(h.generation) << 32) | h.index;
}

// Meshes and heightfields are left out, so bindBody passes over them and an object with only such
// shapes has a body without a shape.
bool isBodyShape(const Collider& c) {
  return c.shape == ShapeKind::Box || c.shape == ShapeKind::Sphere || c.shape == ShapeKind::Capsule;
}

/// The components of an object that should hear about a touch, as handles (hooks may remove them).
std::vector<Ref<Component>> listeners(const SceneObject& o) {
  std::vector<Ref<Component>> out;
  out.reserve(o.components().size());
  if (!o.activeInHierarchy() || o.destroying()) return out;  // an object being switched off hears nothing more
  for (auto& c : o.components())
    if (c->isActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings) : world_(settings) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
  if (auto* p = engine.system<PhysicsSystem>()) return *p;
  PhysicsSettings s;
  // The world steps by its own setting, since step() takes no time argument, so the engine's step
  // is copied in here, once, when the system is created.
  s.fixedStep = float(engine.step());
  return engine.addSystem(std::make_unique<PhysicsSystem>(s));
}

PhysicsSystem* PhysicsSystem::current() { return Engine::exists() ? Engine::current().system<PhysicsSystem>() : nullptr; }

uint64_t PhysicsSystem::groupOf(const SceneObject& o) {
  return (uint64_t(o.handleId().generation) << 32) | o.handleId().index;
}

Ref<Collider> PhysicsSystem::colliderFromUser(uint64_t user) {
  return Ref<Collider>::fromId(HandleId{uint32_t(user), uint32_t(user >> 32)});
}

Ref<Collider> PhysicsSystem::colliderOf(ColliderId id) const {
  return world_.contains(id) ? colliderFromUser(world_.user(id)) : Ref<Collider>{};
}

Pose PhysicsSystem::poseOf(const SceneObject& o) const {
  const glm::mat4& m = o.worldMatrix();
  Pose p;
  p.position = glm::vec3(m[3]);
  // The lengths of the matrix's basis columns give the scale, so its sign is lost: a scale of -2
  // on X comes out as 2.
  p.scale = glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  p.rotation = o.rotation();
  return p;
}

void PhysicsSystem::addCollider(Collider& c) {
  if (c.inWorld() || std::find(pendingColliders_.begin(), pendingColliders_.end(), Ref<Collider>(c)) != pendingColliders_.end())
    return;
  pendingColliders_.emplace_back(c);
}

void PhysicsSystem::flushPending() {
  if (pendingColliders_.empty() && pendingBodies_.empty()) return;
  std::vector<Ref<Collider>> colliders;
  // Swapping the list out first keeps the loop valid: an insertion delivers events, and a hook may
  // queue more colliders, which then land in the emptied member list and wait for the next flush.
  colliders.swap(pendingColliders_);
  for (auto& ref : colliders)
    if (Collider* c = ref.get(); c && c->isActiveAndEnabled()) insertCollider(*c);
  std::vector<Ref<Rigidbody>> bodies;
  bodies.swap(pendingBodies_);
  for (auto& ref : bodies)
    if (Rigidbody* b = ref.get(); b && b->isActiveAndEnabled()) insertBody(*b);
}

void PhysicsSystem::sceneLoaded() {
  flushPending();
  world_.optimizeBroadphase();
}

void PhysicsSystem::insertCollider(Collider& c) {
  if (c.inWorld()) return;
  ColliderDesc d;
  d.shape = c.shapeDesc();
  d.isTrigger = c.isTrigger;
  d.layer = std::clamp(c.object().layer(), 0, kPhysicsLayerCount - 1);
  d.group = groupOf(c.object());
  d.user = userOf(c);
  PhysicsError error = PhysicsError::None;
  const ColliderId id = world_.addCollider(d, poseOf(c.object()), &error);
  if (!id.valid()) {
    log::warn("Collider on {}: its shape is unusable, so it stays out of physics", c.object().path());
    return;
  }
  c.id_ = id;
  c.lastTrigger_ = c.isTrigger;
  // moved_ outlives removal from the world, so a collider that moved before being switched off or
  // rebuilt is marked mobile again here.
  if (c.moved_) world_.setMobile(id, true);
  if (slots_.size() <= id.index) slots_.resize(id.index + 1);
  // Storing the current matrix keeps the next syncTransforms from taking the insertion itself for
  // a movement.
  slots_[id.index] = Slot{Ref<Collider>(c), c.object().worldMatrix()};
  // A body on the object that has no shape yet takes this one.
  if (isBodyShape(c))
    if (auto* rb = c.object().getComponent<Rigidbody>(); rb && rb->registered_ && !rb->collider_) bindBody(*rb);
  deliverEvents();
}

void PhysicsSystem::removeCollider(Collider& c) {
  std::erase(pendingColliders_, Ref<Collider>(c));
  if (!c.inWorld()) return;
  const ColliderId id = c.id_;
  for (auto& ref : bodies_)
    if (Rigidbody* rb = ref.get(); rb && rb->collider_ == Ref<Collider>(c)) {
      // The velocity must be read before the collider leaves the world; a body left without a
      // shape goes on moving from this field in writeBack.
      rb->velocity = world_.velocity(id);
      rb->collider_ = {};
    }
  world_.removeCollider(id);
  c.id_ = {};
  slots_[id.index] = Slot{};
  deliverEvents();
  // The body falls back to another shape on its object, if there is one.
  if (auto* rb = c.object().getComponent<Rigidbody>(); rb && rb->registered_ && !rb->collider_) bindBody(*rb);
}

void PhysicsSystem::rebuildCollider(Collider& c) {
  if (!c.inWorld()) return;
  Rigidbody* rb = c.object().getComponent<Rigidbody>();
  // Recorded before the removal, which clears collider_ and may bind the body to another shape on
  // the object. In that case insertCollider leaves the body where it is, and the block below
  // detaches the substitute and binds anew.
  const bool wasShape = rb && rb->collider_ == Ref<Collider>(c);
  removeCollider(c);
  insertCollider(c);
  if (wasShape && rb->collider_ != Ref<Collider>(c) && c.inWorld()) {
    if (Collider* other = rb->collider_.get(); other && other->inWorld()) world_.detachBody(other->id());
    rb->collider_ = {};
    bindBody(*rb);
  }
}

void PhysicsSystem::addBody(Rigidbody& b) {
  if (b.registered_ || std::find(pendingBodies_.begin(), pendingBodies_.end(), Ref<Rigidbody>(b)) != pendingBodies_.end())
    return;
  pendingBodies_.emplace_back(b);
}

void PhysicsSystem::insertBody(Rigidbody& b) {
  if (b.registered_) return;
  b.registered_ = true;
  bodies_.emplace_back(b);
  bindBody(b);
}

void PhysicsSystem::removeBody(Rigidbody& b) {
  std::erase(pendingBodies_, Ref<Rigidbody>(b));
  if (!b.registered_) return;
  b.registered_ = false;
  // Only the body is detached; the collider stays in the world. Its velocity is saved first, while
  // the world still has a body to ask.
  if (Collider* c = b.collider_.get(); c && c->inWorld()) {
    b.velocity = world_.velocity(c->id());
    world_.detachBody(c->id());
  }
  b.collider_ = {};
  std::erase(bodies_, Ref<Rigidbody>(b));
  deliverEvents();
}

// Takes the first collider, in getComponents order, that is in the world, has a body shape and is
// accepted by attachBody. If none qualifies, collider_ stays empty and writeBack moves the body by
// itself.
void PhysicsSystem::bindBody(Rigidbody& b) {
  for (Collider* c : b.object().getComponents<Collider>()) {
    if (!c->inWorld() || !isBodyShape(*c)) continue;
    b.synced_ = b.bodyDesc();
    if (world_.attachBody(c->id(), b.synced_) == PhysicsError::None) {
      b.collider_ = Ref<Collider>(c);
      deliverEvents();
      return;
    }
  }
  b.synced_ = b.bodyDesc();
}

void PhysicsSystem::syncBodySettings(Rigidbody& b) {
  Collider* c = b.collider_.get();
  if (!c || !c->inWorld()) return;
  const ColliderId id = c->id();
  BodyDesc& s = b.synced_;
  // These two flags are applied by attaching the body again with a full description. When only
  // freezeRotation changed, the world's current velocity is carried over; on a kinematic switch
  // the velocity from bodyDesc stands.
  if (b.isKinematic != s.isKinematic || b.freezeRotation != s.freezeRotation) {
    BodyDesc d = b.bodyDesc();
    if (b.isKinematic == s.isKinematic) d.velocity = world_.velocity(id);
    world_.attachBody(id, d);
    s = d;
    deliverEvents();
    return;
  }
  if (b.mass != s.mass) world_.setMass(id, s.mass = b.mass);
  if (b.drag != s.drag) world_.setDrag(id, s.drag = b.drag);
  if (b.angularDrag != s.angularDrag) world_.setAngularDrag(id, s.angularDrag = b.angularDrag);
  if (b.useGravity != s.useGravity) world_.setUseGravity(id, s.useGravity = b.useGravity);
  // writeBack stores the same velocity in both places, so a difference can only come from outside
  // the simulation.
  if (b.velocity != s.velocity) world_.setVelocity(id, s.velocity = b.velocity);  // code wrote the field
}

void PhysicsSystem::syncTransforms() {
  flushPending();
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    Collider* c = slot.collider.get();
    if (!c || !c->inWorld()) continue;
    // Catches code that wrote the isTrigger field directly, by comparing it with the value last
    // applied.
    if (c->isTrigger != c->lastTrigger_) c->setTrigger(c->isTrigger);
    if (c->object().layer() != world_.layer(c->id()))
      world_.setLayer(c->id(), std::clamp(c->object().layer(), 0, kPhysicsLayerCount - 1));
    const glm::mat4& m = c->object().worldMatrix();
    // An exact comparison is enough, because writeBack stores the matrix it caused; simulated
    // motion is therefore not pushed back in or counted as an outside move.
    if (m == slot.matrix) continue;
    slot.matrix = m;
    world_.setPose(c->id(), poseOf(c->object()));
    c->moved_ = true;  // remembered across switching off and on
  }
}

void PhysicsSystem::fixedStep(double dt) {
  flushPending();
  for (auto& ref : bodies_)
    if (Rigidbody* b = ref.get()) syncBodySettings(*b);
  syncTransforms();
  world_.step();
  writeBack(float(dt));
  // Comes after writeBack so that hooks see the transforms and velocities of the finished step.
  deliverEvents();
}

void PhysicsSystem::writeBack(float dt) {
  const glm::vec3 gravity = world_.settings().gravity;
  for (auto& ref : bodies_) {
    Rigidbody* b = ref.get();
    if (!b || !b->isActiveAndEnabled() || b->isKinematic) continue;
    SceneObject& o = b->object();
    if (Collider* c = b->collider_.get(); c && c->inWorld()) {
      const Pose p = world_.pose(c->id());
      o.setPosition(p.position);
      o.setRotation(p.rotation);
      // Read back from the object rather than built from the pose, so it equals exactly what
      // syncTransforms will compare next time.
      slots_[c->id().index].matrix = o.worldMatrix();
      b->velocity = b->synced_.velocity = world_.velocity(c->id());
      continue;
    }
    // No shape: the body still falls and drags, touching nothing.
    glm::vec3 v = b->velocity;
    if (b->useGravity) v += gravity * dt;
    // Dividing by 1 + drag * dt slows the body without ever reversing it: speed 10 with drag 1 and
    // dt 0.5 becomes about 6.67. Negative drag counts as zero.
    v *= 1.0f / (1.0f + std::max(0.0f, b->drag) * dt);
    o.setPosition(o.position() + v * dt);
    b->velocity = b->synced_.velocity = v;
  }
  std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return !r; });
}

// Returns true only for the first enter and the last exit of a pair. With two world colliders of
// one component touching the same partner, the count goes 1, 2, 1, 0 and only the first and last
// steps are reported. The key is sorted, so either order of a and b finds the same count.
bool PhysicsSystem::countTouch(PhysicsEventKind kind, uint64_t a, uint64_t b) {
  if (a == b) return false;  // two world colliders of one component
  const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  const bool trigger = kind == PhysicsEventKind::TriggerEnter || kind == PhysicsEventKind::TriggerExit;
  auto& touches = trigger ? triggerTouches_ : contactTouches_;
  if (kind == PhysicsEventKind::TriggerEnter || kind == PhysicsEventKind::CollisionEnter) return ++touches[key] == 1;
  auto it = touches.find(key);
  // An exit without a counted enter is dropped.
  if (it == touches.end()) return false;
  if (--it->second > 0) return false;
  touches.erase(it);
  return true;
}

void PhysicsSystem::deliverEvents() {
  // A hook may switch objects off, which queues more exits: they join this same loop.
  if (delivering_) return;
  delivering_ = true;
  while (world_.hasEvents()) {
    for (const PhysicsEvent& ev : world_.takeEvents()) {
      // A collider no component owns (a bare character capsule) has nobody to name to the other side.
      if (ev.userA == 0 || ev.userB == 0 || !countTouch(ev.kind, ev.userA, ev.userB)) continue;
      const Ref<Collider> a = colliderFromUser(ev.userA);
      const Ref<Collider> b = colliderFromUser(ev.userB);
      auto tell = [&](const Ref<Collider>& self, const Ref<Collider>& other, float sign) {
        Collider* me = self.get();
        // A side whose collider is gone hears nothing, yet the other side is still told.
        if (!me) return;
        for (const Ref<Component>& ref : listeners(me->object())) {
          Component* comp = ref.get();
          // Checked again for each listener, because a hook that ran just before may have removed
          // or disabled it.
          if (!comp || !comp->isActiveAndEnabled()) continue;
          switch (ev.kind) {
            case PhysicsEventKind::TriggerEnter:
              comp->onTriggerEnter(Ref<Object>(other));
              break;
            case PhysicsEventKind::TriggerExit:
              comp->onTriggerExit(Ref<Object>(other));
              break;
            case PhysicsEventKind::CollisionEnter: {
              Collision hit;
              hit.otherCollider = Ref<Object>(other);
              if (Collider* oc = other.get()) hit.other = Ref<SceneObject>(&oc->object());
              hit.point = ev.point;
              // The event's normal points from b to a, so flipping it for b makes it point towards
              // the receiver on both sides. The velocity likewise becomes the receiver's relative
              // to the other.
              hit.normal = ev.normal * sign;
              hit.relativeVelocity = ev.relativeVelocity * sign;
              comp->onCollisionEnter(hit);
              break;
            }
            case PhysicsEventKind::CollisionExit:
              break;  // no component hook listens for it yet
          }
        }
      };
      tell(a, b, 1.0f);
      tell(b, a, -1.0f);
    }
  }
  delivering_ = false;
}

}  // namespace pd
