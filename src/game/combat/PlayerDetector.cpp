/*
 * Alerts the terrorist when a collider whose object is tagged "Player" enters. getAlert is asked
 * first, so entering again does not repeat setAlert on one already alerted.
 */
#include "game/combat/PlayerDetector.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/combat/TerroristAI.h"

namespace pd {

PD_REGISTER(PlayerDetector) { r.PD_FIELD(PlayerDetector, _parent); }

void PlayerDetector::onStart() {
  // Without a TerroristAI up the hierarchy, _parent stays as set.
  if (auto* t = object().getComponentInParent<TerroristAI>()) _parent = Ref<TerroristAI>(t);
}

void PlayerDetector::onTriggerEnter(Ref<Object> otherCollider) {
  auto* collider = dynamic_cast<Collider*>(otherCollider.get());
  if (!collider || collider->object().tag() != "Player") return;
  TerroristAI* parent = _parent.get();
  if (parent && !parent->getAlert()) parent->setAlert();
}

}  // namespace pd
