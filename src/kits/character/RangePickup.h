#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/UsableItemInfo.h"

namespace pd {

class PlayerWeapons;

/// A weapon or ammunition crate of the shooting range (tag its object "Usable"): using it gives the weapon
/// with that number, or tops its reserve up by a magazine when it is already carried. At the weapon limit
/// the weapon in hand is dropped for it (or the next droppable one when the hand's cannot be dropped).
class RangePickup : public Component, public UsableItemInfo {
  PD_COMPONENT(RangePickup)
 public:
  int weaponNumber = 0;
  std::string NameOfItem;
  bool removeOnUse = true;              ///< taken away when used
  std::string weaponPickupReticle = "pickup";
  std::string pickupSound = "reward";
  std::string fullSound = "empty_click";

  std::string getNameOfItem() override { return NameOfItem; }
  std::string pickupReticle() const override { return weaponPickupReticle; }
  /// Takes the pickup (the message the crosshair sends on use).
  void PickUpItem();
  /// Gives weapon number `number` to `list` the way a pickup does; false when nothing could be given.
  static bool giveTo(PlayerWeapons& list, int number, bool& removed);
};

}  // namespace pd
