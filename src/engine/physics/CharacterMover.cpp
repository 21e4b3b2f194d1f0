/*
 * Moves a scene object through the physics world by driving a CharacterBody wrapped around the
 * object's own capsule collider. A move looks up the first solid capsule, builds a new body if
 * there is none or the collider's id changed, sweeps, and writes the feet position back to the
 * object. Settings are copied while building, so later field edits wait for the next build.
 */
#include "engine/physics/CharacterMover.h"

#include <glm/trigonometric.hpp>

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace pd {

PD_REGISTER(CharacterMover) {
  r.PD_FIELD(CharacterMover, stepHeight)
      .PD_FIELD(CharacterMover, slopeLimit)
      .PD_FIELD(CharacterMover, collisionMask)
      .PD_FIELD(CharacterMover, skin);
}

glm::vec3 CharacterMover::move(const glm::vec3& velocity, float dt) {
  SceneObject& o = object();
  PhysicsSystem* physics = PhysicsSystem::current();
  Collider* capsule = nullptr;
  if (physics) {
    // Colliders enabled since the last step join the world only here; without this, inWorld()
    // would pass over a fresh capsule.
    physics->flushPending();
    for (Collider* c : o.getComponents<Collider>())
      if (c->shape == ShapeKind::Capsule && !c->isTrigger && c->inWorld()) {
        capsule = c;
        break;
      }
  }
  if (!capsule) {
    body_.reset();
    o.setPosition(o.position() + velocity * dt);
    return velocity;
  }
  if (!body_ || bodyCollider_ != capsule->id()) {
    CharacterSettings s;
    s.radius = capsule->radius;
    s.height = capsule->height;
    s.centerHeight = capsule->center.y;
    s.stepHeight = stepHeight;
    s.floorMaxAngle = glm::radians(slopeLimit);
    s.skin = skin;
    s.layer = o.layer();
    s.collisionMask = uint32_t(collisionMask);
    s.group = PhysicsSystem::groupOf(o);
    body_ = std::make_unique<CharacterBody>(physics->world(), s, capsule->id(), o.position());
    bodyCollider_ = capsule->id();
  }
  if (o.position() != body_->position()) body_->setPosition(o.position());  // teleported since the last move
  const glm::vec3 left = body_->moveAndSlide(velocity, dt);
  o.setPosition(body_->position());
  return left;
}

}  // namespace pd
