#pragma once

namespace pd {

/// Implemented by the level's weapon-ownership component: equips a weapon slot of the player's weapon list
/// with a number of rounds. The gameplay controller finds it in the scene and skips the call when none is there.
class WeaponEquipper {
 public:
  virtual ~WeaponEquipper() = default;
  /// Equips slot `wID` with `b` rounds (the weapon is selected shortly after).
  virtual void setWeapon(int wID, int b) = 0;
};

}  // namespace pd
