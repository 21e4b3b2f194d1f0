#pragma once

namespace pd {

/// Implemented by the level's weapon-ownership component: equips a weapon slot of the player's weapon list
/// with a number of rounds, and decides the grenade button. The gameplay controller finds it in the scene and skips the call when none is there.
class WeaponEquipper {
 public:
  virtual ~WeaponEquipper() = default;
  /// Equips slot `wID` with `b` rounds (the weapon is selected shortly after).
  virtual void setWeapon(int wID, int b) = 0;
  /// Shows the grenade button when grenades are owned and the control tutorial is not holding it back,
  /// hides it otherwise.
  virtual void applyGrenadeOwnership() {}
};

}  // namespace pd
