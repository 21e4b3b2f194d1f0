/*
 * Counts a fuse down by frame time, slows the body at each collision, and ends in one blast
 * through Impacts::explode, which also destroys the grenade.
 */
#include "kits/character/Grenade.h"

#include "engine/core/Registry.h"
#include "kits/character/KitSound.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "kits/character/Impacts.h"

namespace pd {

PD_REGISTER(Grenade) {
  r.PD_FIELD(Grenade, fuse)
      .PD_FIELD(Grenade, radius)
      .PD_FIELD(Grenade, damage)
      .PD_FIELD(Grenade, bounce)
      .PD_FIELD(Grenade, rollingDrag)
      .PD_FIELD(Grenade, explosionSound)
      .PD_FIELD(Grenade, explosionEffect)
      .PD_FIELD(Grenade, thrower)
      .op("Detonate", &Grenade::Detonate);
}

void Grenade::onEnabled() {
  // Each enabling restarts the full fuse and allows a new blast.
  age_ = 0;
  done_ = false;
}

void Grenade::onFrame() {
  age_ += Time::deltaTime();
  if (age_ >= fuse) Detonate();
}

void Grenade::onCollisionEnter(const Collision&) {
  if (auto* body = object().getComponent<Rigidbody>()) {
    // With bounce at 0.45, a speed of 10 becomes 4.5.
    body->setVelocity(body->velocity * bounce);
    body->setDrag(rollingDrag);
  }
}

void Grenade::Detonate() {
  if (done_) return;
  // Set before the blast, so a repeated call does nothing.
  done_ = true;
  Blast b;
  b.center = object().position() + glm::vec3(0, 0.1f, 0);
  b.radius = radius;
  b.damage = damage;
  b.attacker = thrower;
  b.source = &object();
  Impacts::explode(b, explosionSound, explosionEffect.get());
}

}  // namespace pd
