#pragma once
#include <string>

namespace pd {

/// What the crosshair asks of a usable item (an object tagged "Usable", or one of its ancestors, carries
/// it): the game's weapon pickups implement it, so the kit can show their name and reticle without knowing
/// the game. Using the item sends the message "PickUpItem" upward from the collider under the crosshair.
class UsableItemInfo {
 public:
  virtual ~UsableItemInfo() = default;
  /// The name shown in the pick-up prompt.
  virtual std::string getNameOfItem() = 0;
  /// The crosshair image shown while resting on the item; empty keeps the normal crosshair.
  virtual std::string pickupReticle() const { return {}; }
};

}  // namespace pd
