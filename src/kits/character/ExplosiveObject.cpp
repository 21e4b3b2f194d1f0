/*
 * Turns damage into a single blast. ApplyDamage() wears the hit points down and arms the prop at
 * zero, then Detonate() runs at once or after chainDelay.
 */
#include "kits/character/ExplosiveObject.h"

#include "engine/core/Registry.h"
#include "kits/character/KitSound.h"
#include "engine/core/World.h"
#include "kits/character/Impacts.h"

#include <cmath>

namespace pd {

PD_REGISTER(ExplosiveObject) {
  r.PD_FIELD(ExplosiveObject, hitPoints)
      .PD_FIELD(ExplosiveObject, radius)
      .PD_FIELD(ExplosiveObject, damage)
      .PD_FIELD(ExplosiveObject, chainDelay)
      .PD_FIELD(ExplosiveObject, explosionSound)
      .PD_FIELD(ExplosiveObject, explosionEffect)
      .op("Detonate", &ExplosiveObject::Detonate);
}

void ExplosiveObject::ApplyDamage(const KitHit& hit) {
  // A NaN damage would make hitPoints NaN, fail the test below and set the prop off. Hits during
  // the delay are ignored, so the last attacker stays credited.
  if (done_ || armed_ || !std::isfinite(hit.damage)) return;
  hitPoints -= hit.damage;
  if (hit.attacker) lastAttacker_ = hit.attacker;
  if (hitPoints > 0) return;
  armed_ = true;
  if (chainDelay > 0) invoke("Detonate", chainDelay);
  else Detonate();
}

void ExplosiveObject::Detonate() {
  // Detonate can also be called directly during the delay; the pending call then ends here.
  if (done_) return;
  done_ = true;
  Blast b;
  b.center = object().position() + glm::vec3(0, 0.5f, 0);
  b.radius = radius;
  b.damage = damage;
  b.attacker = lastAttacker_;
  b.source = &object();
  Impacts::explode(b, explosionSound, explosionEffect.get());
}

}  // namespace pd
