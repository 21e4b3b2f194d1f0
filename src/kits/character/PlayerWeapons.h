#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pd {

class FPSLook;
class FPSPlayer;
class Weapon;

/// The kit's weapon list, on "FPS Weapons" under the eye: weapon objects by slot (0 to 7), a separate
/// grenade weapon, the current slot, the limit on weapons carried. Reads fire, reload, zoom, grenade and
/// next-weapon from the player's input record, switches with a lower-and-raise, reloads on a timer.
class PlayerWeapons : public Component {
  PD_COMPONENT(PlayerWeapons)
 public:
  std::vector<Ref<Weapon>> weaponOrder;  ///< by slot; an empty entry is a slot with no weapon
  Ref<Weapon> grenadeWeapon;             ///< thrown with the grenade control, whatever is in hand
  int currentWeapon = 0;                 ///< slot in hand
  int firstWeapon = 0;                   ///< slot in hand at the start (it must be owned)
  int maxWeapons = 4;                    ///< most weapons carried that count toward the limit
  int totalWeapons = 0;                  ///< weapons carried now that count toward the limit
  float switchTime = 0.2f;               ///< seconds to lower a weapon, and again to raise the next

  /// The weapon in a slot, or nullptr.
  Weapon* weapon(int slot) const;
  /// The weapon in hand, or nullptr.
  Weapon* current() const { return weapon(currentWeapon); }
  /// Lowers the weapon in hand and raises the one in `slot` (owned ones only). With `offhandThrow` a
  /// grenade is thrown once the weapon is up, and with `returnAfterThrow` the previous weapon comes back.
  Routine SelectWeapon(int slot, bool offhandThrow, bool returnAfterThrow);
  /// Binding form of SelectWeapon without the throw, run on this component.
  void Select(int slot);
  /// Drops the weapon in `slot`, leaving its pickup in front of the player; the next weapon comes up if it
  /// was in hand. False when the slot holds no droppable weapon.
  bool DropWeapon(int slot);
  /// Counts the carried weapons that count toward the limit into `totalWeapons`.
  void UpdateTotalWeapons();
  /// Selects the next owned weapon after the current slot, wrapping.
  void SelectNextWeapon();
  /// Starts a reload of the weapon in hand when it can take rounds.
  void Reload();
  /// Starts a reload when the weapon in hand has an empty magazine and rounds in reserve (called as a
  /// weapon comes into the hand).
  void reloadIfEmpty();
  /// Throws a grenade with the grenade weapon; false without one or without grenades.
  bool ThrowGrenade();

  bool switching() const { return phase_ != Phase::Ready; }
  bool reloading() const { return reloadLeft_ > 0; }
  /// Share of the reload done, 0..1 (0 when not reloading).
  float reloadProgress() const;
  /// Whether the weapon in hand is up and aimed.
  bool aiming() const { return aimed_ > 0.5f; }
  /// How far the weapon in hand is raised to the eye, 0 to 1.
  float aimAmount() const { return aimed_; }
  /// Game time of the last shot that hurt something (for the HUD), -1 before any.
  float lastHurtTime() const { return lastHurt_; }

  void onStart() override;
  void onFrame() override;

 private:
  enum class Phase { Ready, Lowering, Raising };
  void show(int slot, bool shown);
  int nextOwned(int from) const;
  FPSPlayer* player() const;
  FPSLook* look() const;
  Phase phase_ = Phase::Ready;
  float phaseLeft_ = 0;
  float reloadLeft_ = 0;
  float reloadTotal_ = 0;
  float cooldown_ = 0;
  float swing_ = -1;  // seconds to a melee blow in progress
  float aimed_ = 0;
  float lastHurt_ = -1;
  uint64_t serial_ = 0;
  bool fireWasDown_ = false, reloadWasDown_ = false, nextWasDown_ = false, grenadeWasDown_ = false;
  bool emptyClicked_ = false;
};

}  // namespace pd
