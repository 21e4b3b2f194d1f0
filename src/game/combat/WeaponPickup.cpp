/*
 * Lets the player take a weapon that lies in the level. onCreated ties the pickup to the entry of
 * the player's weapon list with the same number, and onStart marks it on the indicators.
 * PickUpItem then either adds ammunition to a carried weapon or sets haveWeapon on the listed one
 * and selects it, after makeRoom has given up another at the limit.
 */
#include "game/combat/WeaponPickup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/KitSound.h"
#include "kits/character/ObjectPool.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/PooledEffect.h"
#include "kits/character/Weapon.h"
#include "kits/indicators/OffScreenIndicator.h"

#include <algorithm>

namespace pd {

PD_REGISTER(WeaponPickup) {
  r.PD_FIELD(WeaponPickup, weaponNumber)
      .PD_FIELD(WeaponPickup, removeOnUse)
      .PD_FIELD(WeaponPickup, NameOfItem)
      .PD_FIELD(WeaponPickup, pickupSound)
      .PD_FIELD(WeaponPickup, fullSound)
      .PD_FIELD(WeaponPickup, weaponPickupReticle)
      .PD_FIELD(WeaponPickup, weaponObj)
      .PD_FIELD(WeaponPickup, weaponToDrop)
      .PD_FIELD(WeaponPickup, startTime)
      .op("PickUpItem", &WeaponPickup::PickUpItem)
      .op("RemovePickup", &WeaponPickup::RemovePickup)
      .op("DestroyWeapon", &WeaponPickup::DestroyWeaponAfter)
      .op("FreePooledObjects", &WeaponPickup::FreePooledObjects)
      .op("getNameOfItem", &WeaponPickup::getNameOfItem);
}

PlayerWeapons* WeaponPickup::weapons() const {
  return Engine::current().world().findComponent<PlayerWeapons>(true);
}

// The weapon is looked up as soon as the pickup exists, so a pickup that names no weapon of the kit is
// reported with the level's loading and never lies in the level.
void WeaponPickup::onCreated() {
  if (PlayerWeapons* list = weapons())
    for (const Ref<Weapon>& w : list->weaponOrder)
      if (Weapon* weapon = w.get(); weapon && weapon->weaponNumber == weaponNumber) {
        weaponObj = Ref<SceneObject>(&weapon->object());
        break;
      }
  if (weaponObj) {
    placed_ = true;
    return;
  }
  log::error("pickup {} names weapon number {}, which the player's weapon list does not hold; it is left out",
             object().path(), weaponNumber);
  object().setActive(false);
  Engine::current().world().destroy(&object());
}

void WeaponPickup::onStart() {
  // A pickup rejected in onCreated is already due for destruction and must not get an indicator.
  if (!placed_) return;
  auto* player = Engine::current().world().findComponent<FPSPlayer>();
  auto* own = object().getComponent<Collider>();
  // Lets the player's body pass through the pickup instead of bumping into it.
  if (player && own)
    if (Collider* body = player->bodyCollider()) Physics::IgnoreCollision(*own, *body);
  OffScreenIndicator::AddIndicator(object(), 1);
}

// Takes the weapon from the player without going through DropWeapon.
void WeaponPickup::takeAway(Weapon& w) {
  w.haveWeapon = false;
  w.dropWillDupe = false;
}

// Gives up the weapon in hand if it is droppable, and otherwise looks for another that is carried
// and droppable.
void WeaponPickup::makeRoom(PlayerWeapons& list, Weapon& w) {
  Weapon* hand = list.current();
  if (hand && hand->droppable) {
    if (!removeOnUse || w.dropWillDupe || hand->dropWillDupe) {
      takeAway(*hand);
      w.dropWillDupe = true;
    } else {
      list.DropWeapon(list.currentWeapon);
    }
    return;
  }
  const int count = int(list.weaponOrder.size());
  auto droppableAt = [&](int slot) {
    Weapon* o = list.weapon(slot);
    return o && o->haveWeapon && o->droppable;
  };
  int found = -1;
  // Searches from the current slot to the end, then from the start: with five slots and slot 3
  // current it tries 3 and 4, then 0 onward. A negative current slot starts at 0.
  for (int s = std::max(list.currentWeapon, 0); s < count && found < 0; ++s)
    if (droppableAt(s)) found = s;
  for (int s = 0; s < count && found < 0; ++s)
    if (droppableAt(s)) found = s;
  if (found < 0) return;  // nothing can go: the player simply carries one more
  weaponToDrop = found;
  if (!removeOnUse || w.dropWillDupe) {
    takeAway(*list.weapon(weaponToDrop));
    w.dropWillDupe = true;
  } else {
    list.DropWeapon(weaponToDrop);
  }
}

void WeaponPickup::PickUpItem() {
  SceneObject* held = weaponObj.get();
  Weapon* w = held ? held->getComponent<Weapon>() : nullptr;
  PlayerWeapons* list = weapons();
  if (!w || !list) return;
  if (w->haveWeapon) {
    if (w->ammo < w->maxAmmo && removeOnUse && !w->isMelee()) {
      // Capped at the maximum: 50 rounds plus a clip of 30 with a limit of 60 gives 60.
      w->ammo = std::min(w->ammo + w->bulletsPerClip, w->maxAmmo);
      RemovePickup();
    } else if (!fullSound.empty()) {
      KitSound::PlayAt(fullSound, object().position());
    }
  } else {
    // A weapon that does not count toward the total never forces another out.
    if (list->totalWeapons >= list->maxWeapons && w->addsToTotalWeaps) makeRoom(*list, *w);
    w->haveWeapon = true;
    w->dropWillDupe = !removeOnUse;
    const auto& order = list->weaponOrder;
    auto slot = std::find(order.begin(), order.end(), Ref<Weapon>(w));
    // The selection runs on the weapon list: this pickup may be gone before the weapon is up.
    if (slot != order.end()) list->Select(int(slot - order.begin()));
    // Has to follow the changes to haveWeapon, so that the total is taken from the new state.
    list->UpdateTotalWeapons();
    RemovePickup();
  }
  OffScreenIndicator::RemoveIndicator(object());
}

void WeaponPickup::RemovePickup() {
  if (!pickupSound.empty()) KitSound::PlayAt(pickupSound, object().position());
  if (!removeOnUse) return;
  // Bullet marks are children of the pickup and would be destroyed with it, so they go back to the
  // pool first.
  FreePooledObjects();
  Engine::current().world().destroy(&object());
}

// The loop reads the startTime member on every pass, so a second call while one is waiting also
// pushes back the end of the first.
Routine WeaponPickup::DestroyWeapon(float waitTime) {
  startTime = Time::time();
  while (Time::time() <= startTime + waitTime) co_await nextFrame();
  FreePooledObjects();
  Engine::current().world().destroy(&object());
}

void WeaponPickup::FreePooledObjects() {
  ObjectPool* pool = ObjectPool::instance();
  if (!pool) return;
  for (PooledEffect* effect : object().getComponentsInChildren<PooledEffect>(true)) {
    // Only effects flagged as decals are handed back; others stay attached to the pickup.
    if (!effect->decal) continue;
    SceneObject& mark = effect->object();
    mark.setParent(&pool->root());
    mark.setActive(false);
  }
}

}  // namespace pd
