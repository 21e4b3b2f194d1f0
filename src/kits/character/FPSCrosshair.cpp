/*
 * Each frame a ray from the eye finds what the player is looking at, and setTarget() turns it into
 * a pick-up prompt that changes only when the item does. Use() acts on whatever setTarget() stored
 * last, so onFrame() refreshes the target before it looks at the use button.
 */
#include "kits/character/FPSCrosshair.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/KitSeams.h"
#include "kits/character/UsableItemInfo.h"

namespace pd {

PD_REGISTER(FPSCrosshair) { r.PD_FIELD(FPSCrosshair, reach).op("Use", &FPSCrosshair::Use); }

namespace {

/// The object tagged "Usable" at or above the struck one.
SceneObject* usableAt(SceneObject* o) {
  for (; o; o = o->parent())
    if (o->tag() == "Usable") return o;
  return nullptr;
}

// A receiver on the player's own object wins; the whole world is searched only when that gives
// none.
PickupPromptReceiver* promptReceiver(const SceneObject& eye) {
  if (auto* player = eye.getComponentInParent<FPSPlayer>())
    if (auto* r = player->object().getComponent<PickupPromptReceiver>()) return r;
  return eye.world().findComponent<PickupPromptReceiver>();
}

}  // namespace

void FPSCrosshair::setTarget(SceneObject* item, SceneObject* struck) {
  // Stored before the early return, so sliding between two colliders of one item still sends the
  // message from the collider now struck.
  struck_ = Ref<SceneObject>(struck);
  // An item taken away (destroyed) under the crosshair counts as leaving it.
  if (showing_ ? (item && item == target_.get()) : item == nullptr) return;
  showing_ = item != nullptr;
  target_ = Ref<SceneObject>(item);
  name_.clear();
  reticle_.clear();
  if (item) {
    if (auto* info = item->getComponentInParent<UsableItemInfo>()) {
      name_ = info->getNameOfItem();
      reticle_ = info->pickupReticle();
    } else if (struck) {
      // Catches item info that sits on the struck object or between it and the tagged one, which
      // the upward search from the tag misses.
      if (auto* info2 = struck->getComponentInParent<UsableItemInfo>()) {
        name_ = info2->getNameOfItem();
        reticle_ = info2->pickupReticle();
      }
    }
  }
  if (auto* r = promptReceiver(object())) r->ShowPickUpControls(item != nullptr, name_);
}

void FPSCrosshair::onFrame() {
  auto* player = object().getComponentInParent<FPSPlayer>();
  SceneObject* item = nullptr;
  SceneObject* struck = nullptr;
  if (!player || !player->dead()) {
    RaycastHit hit;
    const SceneObject* self = player ? &player->object() : nullptr;
    if (Physics::Raycast(object().position(), object().forward(), reach, hit, kAllLayers, self)) {
      struck = hit.object.get();
      item = usableAt(struck);
    }
  }
  setTarget(item, struck);
  const bool use = player && player->input().usePress;
  // Acts on the press edge only, so holding the button uses one item once.
  if (use && !useWasDown_) Use();
  useWasDown_ = use;
}

void FPSCrosshair::onDisabled() {
  if (showing_) setTarget(nullptr, nullptr);
}

bool FPSCrosshair::Use() {
  SceneObject* struck = struck_.get();
  if (!struck || !target_.get()) return false;
  struck->sendMessageUpwards("PickUpItem");
  return true;
}

}  // namespace pd
