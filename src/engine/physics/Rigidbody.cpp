/*
 * Carries velocity and impulses from a body's component to the physics world at once when its
 * collider is there; otherwise they stay in the fields, which bodyDesc() copies out. Enabling and
 * disabling register and unregister the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace pd {

PD_REGISTER(Rigidbody) {
  r.PD_FIELD(Rigidbody, mass)
      .PD_FIELD(Rigidbody, drag)
      .PD_FIELD(Rigidbody, angularDrag)
      .PD_FIELD(Rigidbody, useGravity)
      .PD_FIELD(Rigidbody, isKinematic)
      .PD_FIELD(Rigidbody, freezeRotation)
      .PD_FIELD(Rigidbody, velocity)
      .op("SetDrag", &Rigidbody::setDrag)
      .op("SetKinematic", &Rigidbody::setKinematic);
}

BodyDesc Rigidbody::bodyDesc() const {
  BodyDesc b;
  b.mass = mass;
  b.drag = drag;
  b.angularDrag = angularDrag;
  b.useGravity = useGravity;
  b.isKinematic = isKinematic;
  b.freezeRotation = freezeRotation;
  b.velocity = velocity;
  return b;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  velocity = v;
  // Stored even when no collider is in the world, so synced_ and the field agree.
  synced_.velocity = v;
  if (auto* p = PhysicsSystem::current(); p && collider_)
    if (Collider* c = collider_.get(); c && c->inWorld()) p->world().setVelocity(c->id(), v);
}

void Rigidbody::addImpulse(const glm::vec3& impulse) {
  if (isKinematic) return;
  if (auto* p = PhysicsSystem::current(); p && collider_)
    if (Collider* c = collider_.get(); c && c->inWorld()) {
      p->world().addImpulse(c->id(), impulse);
      // The world works out the new velocity, so it is read back into both copies.
      velocity = p->world().velocity(c->id());
      synced_.velocity = velocity;
      return;
    }
  // Impulse 10 on mass 2 adds 5; the floor keeps a zero mass from dividing by zero.
  setVelocity(velocity + impulse / std::max(mass, 1e-4f));
}

void Rigidbody::onEnabled() {
  if (Engine::exists()) PhysicsSystem::of(Engine::current()).addBody(*this);
}

void Rigidbody::onDisabled() {
  if (auto* p = PhysicsSystem::current()) p->removeBody(*this);
}

}  // namespace pd
