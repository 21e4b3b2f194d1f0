/*
 * Hands a weapon or ammunition to the player's weapon list. PickUpItem finds the list, lets giveTo
 * decide, and uses its `taken` result to choose the sound and whether the object goes away.
 */
#include "kits/character/RangePickup.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "kits/character/KitSound.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"

#include <algorithm>

namespace pd {

PD_REGISTER(RangePickup) {
  r.PD_FIELD(RangePickup, weaponNumber)
      .PD_FIELD(RangePickup, NameOfItem)
      .PD_FIELD(RangePickup, removeOnUse)
      .PD_FIELD(RangePickup, weaponPickupReticle)
      .PD_FIELD(RangePickup, pickupSound)
      .PD_FIELD(RangePickup, fullSound)
      .op("PickUpItem", &RangePickup::PickUpItem)
      .op("getNameOfItem", &RangePickup::getNameOfItem);
}

bool RangePickup::giveTo(PlayerWeapons& list, int number, bool& taken) {
  taken = false;
  int slot = -1;
  for (int i = 0; i < int(list.weaponOrder.size()); ++i)
    if (Weapon* w = list.weapon(i); w && w->weaponNumber == number) {
      slot = i;
      break;
    }
  Weapon* w = list.weapon(slot);
  if (!w) return false;
  if (w->haveWeapon) {
    // Refusing here leaves `taken` false, so the pickup stays in the world.
    if (w->isMelee() || w->ammo >= w->maxAmmo) return false;
    // With 50 in reserve, magazines of 30 and a maximum of 60, the reserve becomes 60 and the
    // other 20 rounds are lost.
    w->ammo = std::min(w->maxAmmo, w->ammo + w->bulletsPerClip);
    taken = true;
    return true;
  }
  list.UpdateTotalWeapons();
  if (w->addsToTotalWeaps && list.totalWeapons >= list.maxWeapons) {
    // Make room: the weapon in hand, else the next droppable one after it, wrapping.
    int drop = -1;
    const int n = int(list.weaponOrder.size());
    for (int k = 0; k < n && drop < 0; ++k) {
      const int s = (list.currentWeapon + k) % n;
      if (Weapon* o = list.weapon(s); o && o->haveWeapon && o->droppable && o->addsToTotalWeaps) drop = s;
    }
    // Nothing has been changed yet, so a refusal leaves the list as it was.
    if (drop < 0) return false;
    list.DropWeapon(drop);
  }
  // Must be set before Select, which ignores weapons that are not owned.
  w->haveWeapon = true;
  w->bulletsLeft = w->bulletsPerClip;
  // Raises the reserve to at least one magazine; a larger reserve left from before is kept.
  w->ammo = std::max(w->ammo, w->bulletsPerClip);
  list.UpdateTotalWeapons();
  list.Select(slot);
  taken = true;
  return true;
}

void RangePickup::PickUpItem() {
  PlayerWeapons* list = object().world().findComponent<PlayerWeapons>();
  bool taken = false;
  if (list) giveTo(*list, weaponNumber, taken);
  if (!taken) {
    KitSound::PlayAt(fullSound, object().position());
    return;
  }
  KitSound::PlayAt(pickupSound, object().position());
  if (removeOnUse) object().world().destroy(&object());
}

}  // namespace pd
