#pragma once
#include "engine/core/SceneObject.h"
#include "game/core/WeaponEquipper.h"

#include <string>
#include <vector>

namespace pd {

class PlayerWeapons;
class Text;
class UiImage;
class Weapon;

/// The level's weapon ownership: a few seconds into the level it hands the player every weapon bought in
/// the store with a full reserve, equips the sniper rifle with the level's rounds on sniper levels, shows
/// the grenade button only when grenades are owned, and keeps the weapon part of the head-up display.
class GunDataManager : public Component, public WeaponEquipper {
  PD_COMPONENT(GunDataManager)
 public:
  Ref<UiImage> GunImage;               ///< icon of the weapon in hand
  std::vector<std::string> GunIcons;   ///< icon sprite per weapon slot
  int CurrentGunIndex = 0;             ///< slot whose icon is shown
  Ref<Text> GunBullets;                ///< "magazine/reserve"
  int clipBullet = 0;                  ///< magazine count last shown
  int totalBullets = 0;                ///< reserve count last shown
  Ref<Text> grenadesTxt;               ///< grenades left
  Ref<SceneObject> GrenadeBtnObj;      ///< shown only while grenades are owned
  Ref<SceneObject> VideoBtn;           ///< hidden at start
  Ref<PlayerWeapons> Weapons;          ///< the kit's weapon list, looked up in the scene
  int weaponID = 0;                    ///< slot the next setWwaponobj equips
  int bullets = 0;                     ///< reserve it gets

  /// Seconds after start at which ownership is applied.
  static constexpr float kPurchasesDelay = 3;

  /// Equips slot `wID` with `b` rounds in reserve one second from now.
  void setWeapon(int wID, int b) override;
  /// The delayed half of setWeapon.
  void setWwaponobj();
  /// Gives every weapon the store recorded as owned.
  void updateWeaponPurchases();
  void applyGrenadeOwnership() override;

  void onStart() override;
  void onFrame() override;

 private:
  bool findWeapons();
  static void give(Weapon* w);
  bool shown_ = false;  // the display has been written once
};

}  // namespace pd
