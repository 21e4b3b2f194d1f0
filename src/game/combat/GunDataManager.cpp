#include "game/combat/GunDataManager.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/GameplayController.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"

namespace pd {

PD_REGISTER(GunDataManager) {
  r.PD_FIELD(GunDataManager, GunImage)
      .PD_FIELD(GunDataManager, GunIcons)
      .PD_FIELD(GunDataManager, CurrentGunIndex)
      .PD_FIELD(GunDataManager, GunBullets)
      .PD_FIELD(GunDataManager, clipBullet)
      .PD_FIELD(GunDataManager, totalBullets)
      .PD_FIELD(GunDataManager, grenadesTxt)
      .PD_FIELD(GunDataManager, GrenadeBtnObj)
      .PD_FIELD(GunDataManager, VideoBtn)
      .PD_FIELD(GunDataManager, Weapons)
      .PD_FIELD(GunDataManager, weaponID)
      .PD_FIELD(GunDataManager, bullets)
      .op("setWwaponobj", &GunDataManager::setWwaponobj)
      .op("updateWeaponPurchases", &GunDataManager::updateWeaponPurchases);
}

bool GunDataManager::findWeapons() {
  if (!Weapons)
    if (auto* w = Engine::current().world().findComponent<PlayerWeapons>(true)) Weapons = Ref<PlayerWeapons>(w);
  return Weapons.get() != nullptr;
}

void GunDataManager::give(Weapon* w) {
  if (w) w->Give();  // owned with a full reserve (a new one with an empty magazine); not selected
}

void GunDataManager::onStart() {
  findWeapons();
  if (auto* v = VideoBtn.get()) v->setActive(false);
  // The grenade button waits for the purchases pass to say whether grenades are owned: shown before it, a
  // player without any saw the button, with an empty count badge, for the first seconds of every level.
  if (SceneObject* b = GrenadeBtnObj.get()) b->setActive(false);
  invoke("updateWeaponPurchases", kPurchasesDelay);
}

void GunDataManager::setWeapon(int wID, int b) {
  weaponID = wID;
  bullets = b;
  findWeapons();
  invoke("setWwaponobj", 1.0f);
}

void GunDataManager::setWwaponobj() {
  PlayerWeapons* list = Weapons.get();
  Weapon* w = list ? list->weapon(weaponID) : nullptr;
  if (!w) return;
  // The rounds go to the reserve before the weapon is raised, so it comes up and loads itself.
  w->haveWeapon = true;
  w->bulletsLeft = 0;
  w->ammo = bullets;
  stopAllRoutines();
  startRoutine(list->SelectWeapon(weaponID, false, false));
}

void GunDataManager::updateWeaponPurchases() {
  if (!findWeapons()) return;
  PlayerWeapons& list = *Weapons;
  PrefsStore& prefs = PrefsStore::instance();
  static constexpr std::pair<const char*, int> kOwned[] = {
      {"MP5", 4}, {"Shotgun", 3}, {"M4Rifle", 6}, {"AK47", 5}, {"SniperRifle", 7}};
  for (auto [key, slot] : kOwned)
    if (prefs.GetInt(key) == 1) give(list.weapon(slot));
  Weapon* grenades = list.grenadeWeapon.get();
  if (grenades && pref::Grenades.get() == 1) {
    grenades->haveWeapon = true;
    grenades->ammo = grenades->maxAmmo;
  }
  if (pref::UnlockAllGuns.get() == 1)
    for (int slot = 1; slot <= 7; ++slot) give(list.weapon(slot));
  list.UpdateTotalWeapons();
  list.reloadIfEmpty();  // the weapon in hand may just have been given
  applyGrenadeOwnership();
  cancelInvoke("updateWeaponPurchases");
}

void GunDataManager::applyGrenadeOwnership() {
  SceneObject* button = GrenadeBtnObj.get();
  if (!button || !findWeapons()) return;
  Weapon* grenades = Weapons->grenadeWeapon.get();
  // The tutorial hides the button at the same moment as this pass runs; whichever comes first, the
  // tutorial's hold wins until its grenade step shows the button.
  auto* tutorial = Engine::current().world().findComponent<GameplayController>(true);
  const bool held = tutorial && tutorial->grenadeButtonHeld();
  button->setActive(grenades && grenades->haveWeapon && !held);
}

void GunDataManager::onFrame() {
  PlayerWeapons* list = Weapons.get();
  if (!list) return;
  if (Weapon* w = list->current()) {
    // Both figures are shown as they stand after any change of either (a reload changes both at once).
    if (!shown_ || w->bulletsLeft != clipBullet || w->ammo != totalBullets) {
      clipBullet = w->bulletsLeft;
      totalBullets = w->ammo;
      if (auto* t = GunBullets.get()) t->setText(std::to_string(clipBullet) + "/" + std::to_string(totalBullets));
    }
  }
  if (!shown_ || list->currentWeapon != CurrentGunIndex) {
    CurrentGunIndex = list->currentWeapon;
    if (auto* img = GunImage.get(); img && CurrentGunIndex >= 0 && CurrentGunIndex < int(GunIcons.size()))
      img->setSprite(GunIcons[size_t(CurrentGunIndex)]);
  }
  shown_ = true;
  if (Weapon* g = list->grenadeWeapon.get(); g && g->haveWeapon)
    if (auto* t = grenadesTxt.get()) t->setText(std::to_string(g->ammo));
}

}  // namespace pd
