#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "kits/character/UsableItemInfo.h"

#include <string>

namespace pd {

class PlayerWeapons;
class Weapon;

/// A weapon lying in a level (tag its object "Usable"): using it gives the player that weapon, or a
/// magazine more for one already carried; at the weapon limit it swaps out a droppable weapon. It is marked
/// on the off-screen indicators while it lies there.
class WeaponPickup : public Component, public UsableItemInfo {
  PD_COMPONENT(WeaponPickup)
 public:
  int weaponNumber = 0;               ///< the kit weapon number it gives
  bool removeOnUse = true;            ///< taken away when used; a pickup that stays never tops up
  std::string NameOfItem;             ///< shown in the pick-up prompt
  std::string pickupSound;            ///< played where it lies when taken
  std::string fullSound;              ///< played when the weapon is carried with a full reserve
  std::string weaponPickupReticle;    ///< crosshair image while the crosshair rests on it
  Ref<SceneObject> weaponObj;         ///< the kit weapon object with `weaponNumber`
  int weaponToDrop = 0;               ///< slot given up at the weapon limit
  float startTime = 0;                ///< game time a timed removal started

  std::string getNameOfItem() override { return NameOfItem; }
  std::string pickupReticle() const override { return weaponPickupReticle; }
  /// Takes the pickup (the crosshair's use message).
  void PickUpItem();
  /// Plays the pick-up sound and, when it goes on use, removes the pickup.
  void RemovePickup();
  /// Removes the pickup `waitTime` seconds from now.
  Routine DestroyWeapon(float waitTime);
  /// Binding form of DestroyWeapon, run on this component.
  void DestroyWeaponAfter(float waitTime) { startRoutine(DestroyWeapon(waitTime)); }
  /// Hands bullet marks stuck to the pickup back to the kit's pool.
  void FreePooledObjects();

  void onCreated() override;
  void onStart() override;

 private:
  PlayerWeapons* weapons() const;
  void makeRoom(PlayerWeapons& list, Weapon& w);
  static void takeAway(Weapon& w);
  bool placed_ = false;
};

}  // namespace pd
