/*
 * Turns the first contact by the player or a character into one blast, after an optional delay;
 * Impacts::explode then destroys the mine.
 */
#include "kits/character/Mine.h"

#include "engine/core/Registry.h"
#include "kits/character/KitSound.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "kits/character/Impacts.h"
#include "kits/character/KitLayers.h"

namespace pd {

PD_REGISTER(Mine) {
  r.PD_FIELD(Mine, radius)
      .PD_FIELD(Mine, damage)
      .PD_FIELD(Mine, armDelay)
      .PD_FIELD(Mine, explosionSound)
      .PD_FIELD(Mine, explosionEffect)
      .op("Detonate", &Mine::Detonate);
}

void Mine::onTriggerEnter(Ref<Object> otherCollider) {
  auto* c = dynamic_cast<Collider*>(otherCollider.get());
  // Once armed, later contacts cannot schedule a second blast or restart the delay.
  if (!c || armed_ || done_) return;
  const SceneObject& o = c->object();
  if (o.tag() != "Player" && o.layer() != KitLayers::kCharacter) return;
  armed_ = true;
  if (armDelay > 0) invoke("Detonate", armDelay);
  else Detonate();
}

void Mine::Detonate() {
  if (done_) return;
  done_ = true;
  Blast b;
  b.center = object().position() + glm::vec3(0, 0.2f, 0);
  // With radius 3 the blast reaches 4.5, and without falloff a target at its edge takes the full
  // 120.
  b.radius = radius * 1.5f;
  b.damage = damage;
  b.falloff = false;
  b.shielded = false;
  b.source = &object();
  Impacts::explode(b, explosionSound, explosionEffect.get());
}

}  // namespace pd
