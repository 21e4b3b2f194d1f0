#include "game/combat/Damage.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/TerroristAI.h"

#include <cmath>

namespace pd {

PD_REGISTER(Damage) {
  r.PD_FIELD(Damage, _parent).PD_FIELD(Damage, HeadShot).op("Hit", &Damage::Hit).op(
      "setAlerted", &Damage::setAlerted);
}

void Damage::onStart() {
  pref::EnimiHealthDead.set(0);
  SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  if (auto* t = root->getComponent<TerroristAI>()) _parent = Ref<TerroristAI>(t);
  // A terrorist placed inside a level layout is not a root: a zone the scene left unassigned belongs to the
  // nearest terrorist above it.
  if (!_parent)
    if (auto* t = object().getComponentInParent<TerroristAI>()) _parent = Ref<TerroristAI>(t);
}

void Damage::Hit(float dmg) {
  KitHit hit;
  hit.damage = dmg;
  ApplyDamage(hit);
}

void Damage::ApplyDamage(const KitHit& hit) {
  const float dmg = hit.damage;
  const glm::vec3& dir = hit.direction;
  TerroristAI* parent = _parent.get();
  if (!parent || !std::isfinite(dmg)) return;
  const std::string& zone = object().tag();
  if (zone != "Head") {
    parent->ApplyDamage(dmg, dir, zone);
    return;
  }
  parent->ApplyDamage(kHeadShotDamage, dir, zone);
  if (auto* sound = HeadShot.get()) sound->Play();
}

void Damage::setAlerted() {
  if (auto* parent = _parent.get()) parent->setAlert();
}

}  // namespace pd
