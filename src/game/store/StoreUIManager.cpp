/*
 * Runs the weapon store: it fills the cards, takes game cash for purchases and records ownership
 * in the preferences. kItems ties an item id to its preference key, button slot and scene tag, and
 * purchases, grants and the hiding at start look items up there. onStart() prepares the
 * preferences, opens the gun page, wires the buy buttons and hides what is owned; later a click
 * reaches buyFromLocal(). onFrame() refreshes the cash text and fades the open page in.
 */
#include "game/store/StoreUIManager.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "game/core/PanelSwitch.h"
#include "game/frontend/FlashFade.h"
#include "game/frontend/SoundController.h"

#include <algorithm>
#include <array>

namespace pd {

PD_REGISTER(StoreUIManager) {
  r.PD_FIELD(StoreUIManager, Submenues)
      .PD_FIELD(StoreUIManager, currentSubmenu)
      .PD_FIELD(StoreUIManager, CurrentMenuCG)
      .PD_FIELD(StoreUIManager, canShowMenu)
      .PD_FIELD(StoreUIManager, TotalPlayerCashTxt)
      .PD_FIELD(StoreUIManager, totalPurchaseables)
      .PD_FIELD(StoreUIManager, BuyBtns)
      .PD_FIELD(StoreUIManager, RewardedBtns)
      .PD_FIELD(StoreUIManager, ImageCOin)
      .PD_FIELD(StoreUIManager, LetsGoBtn)
      .op("OpenSubmenu", &StoreUIManager::OpenSubmenu)
      .op("UpdateUISettings", &StoreUIManager::UpdateUISettings)
      .op("startAgain", &StoreUIManager::startAgain)
      .op("UpdateCash", static_cast<void (StoreUIManager::*)()>(&StoreUIManager::UpdateCash))
      .op("mp5", &StoreUIManager::mp5)
      .op("ak47", &StoreUIManager::ak47)
      .op("shotgun", &StoreUIManager::shotgun)
      .op("m4rifle", &StoreUIManager::m4rifle)
      .op("sniperrifle", &StoreUIManager::sniperrifle)
      .op("grenades", &StoreUIManager::grenades);
}

namespace {

/// What the store sells, in the order a purchase is matched: the item id, the ownership key the level reads,
/// the slot of its buy and watch-video buttons (-1: none) and the tag of the scene object its grant hides.
struct Item {
  const char* id;
  const char* key;
  // Indexes both BuyBtns and RewardedBtns, so the two lists must share one order. It is not the
  // row number: shotgun is the third row but has slot 3, and m4rifle has slot 2.
  int slot;
  const char* tag;
};
constexpr std::array<Item, 7> kItems{{{"mp5", "MP5", 0, "gun2"},
                                      {"ak47", "AK47", 1, "gun3"},
                                      {"shotgun", "Shotgun", 3, "gun1"},
                                      {"m4rifle", "M4Rifle", 2, "gun4"},
                                      {"sniperrifle", "SniperRifle", 4, "gun5"},
                                      {"grenades", "Grenades", -1, "gun6"},
                                      {"unlock_guns", "UnlockAllGuns", -1, "gun7"}}};

const Item* itemOf(const std::string& id) {
  auto it = std::find_if(kItems.begin(), kItems.end(), [&](const Item& i) { return id == i.id; });
  return it == kItems.end() ? nullptr : &*it;
}

const Item& itemByKey(const char* key) {
  // The result is dereferenced unchecked, so key must be one of the table's keys, as the literals
  // in onStart() are.
  return *std::find_if(kItems.begin(), kItems.end(), [&](const Item& i) { return std::string_view(key) == i.key; });
}

// A bought card flashes and the purchase is heard: the card is the parent of its buy control.
void celebrate(SceneObject* control) {
  if (!control || !control->parent()) return;
  if (SceneObject* flash = control->parent()->find("Flash"))
    if (auto* fade = flash->getComponent<FlashFade>()) fade->Flash();
  if (auto* sound = SoundController::find()) sound->RewardSoundPlay();
}

void hideTagged(const char* tag, bool withFlash = false) {
  if (SceneObject* o = Engine::current().world().findWithTag(tag)) {
    if (withFlash) celebrate(o);
    o->setActive(false);
  }
}

}  // namespace

bool StoreUIManager::knownItem(const std::string& id) { return itemOf(id) != nullptr; }

void StoreUIManager::onStart() {
  PrefsStore& prefs = PrefsStore::instance();
  pref::TotalCash.ensure();
  UpdateCash();
  // Set without a check, unlike the keys below, so a stored value is overwritten at each start.
  pref::MP5.set(1);
  // A missing key is created as 0, not owned; an existing 1 is kept, so a purchase survives the
  // next visit.
  for (const char* key : {"Shotgun", "M4Rifle", "AK47", "SniperRifle", "Grenades", "UnlockAllGuns"})
    if (!prefs.HasKey(key)) prefs.SetInt(key, 0);
  OpenSubmenu("GunStore");
  UpdateUISettings();
  for (const char* key : {"Shotgun", "MP5", "AK47", "M4Rifle", "SniperRifle"})
    if (prefs.GetInt(key) == 1) hideSlot(itemByKey(key).slot);
  // Grenades and the all-guns pack have no button slot: their card's tagged buy control goes instead, so an
  // owned pack is never sold twice.
  for (const char* key : {"Grenades", "UnlockAllGuns"})
    if (prefs.GetInt(key) == 1) hideTagged(itemByKey(key).tag);
  for (const Purchaseables& card : totalPurchaseables)
    if (!knownItem(card.ProductID))
      log::error("store card \"{}\" sells item \"{}\", which the store does not stock; its purchase is refused",
                 card.name, card.ProductID);
}

void StoreUIManager::onFrame() {
  UpdateCash();
  if (!canShowMenu) return;
  PanelGroup* cg = CurrentMenuCG.get();
  // Once the group is gone or the fade step reports its end, the flag drops and later frames skip
  // the fade.
  if (!cg || fadeInStep(*cg, kFadeSpeed, Time::deltaTime())) canShowMenu = false;
}

void StoreUIManager::OpenSubmenu(std::string Name) {
  // Only a successful switch restarts the fade; otherwise the current name and flag are kept.
  if (showOnlyPanel(Submenues, Name, CurrentMenuCG)) {
    currentSubmenu = Name;
    canShowMenu = true;
  }
}

void StoreUIManager::UpdateUISettings() {
  for (const Purchaseables& card : totalPurchaseables) {
    if (auto* t = card.nameTxt.get()) t->setText(card.name);
    if (auto* t = card.detaiksTxt.get()) t->setText(card.details);
    if (auto* t = card.localPriceTxt.get()) t->setText(std::to_string(card.LocalValue));
    if (auto* b = card.buyLocalBtn.get()) {
      // This method is also a registered operation, so it can run again; without the removal a
      // second run would make one click buy twice.
      b->onClick.removeAllListeners();
      // The listener keeps a Ref and its own copies of price and id, so it does not depend on the
      // card, and a store that is gone is caught by the null check.
      Ref<StoreUIManager> self(this);
      b->onClick.addListener([self, value = card.LocalValue, id = card.ProductID] {
        if (auto* store = self.get()) store->buyFromLocal(value, id);
      });
    }
  }
}

void StoreUIManager::buyFromLocal(int value, std::string nameOfItem) {
  log::debug("Purchasing by {}", value);
  const Item* item = itemOf(nameOfItem);
  if (!item) {
    log::error("purchase of \"{}\" refused: the store does not stock it; no cash was taken", nameOfItem);
    return;
  }
  PrefsStore& prefs = PrefsStore::instance();
  // Cash equal to the price is enough: 500 buys an item at 500 and leaves 0.
  if (pref::TotalCash.get() < value) {
    if (auto* notice = ImageCOin.get()) notice->setActive(true);
    // Runs startAgain() by its registered name after a delay, which hides the notice again.
    invoke("startAgain", 2);
    log::debug("You dont have enough cash! play game or watch video to earn cash!");
    return;
  }
  prefs.SetInt(item->key, 1);
  if (item->slot >= 0) {
    // Celebrates before hideSlot() deactivates the button; the bounds check covers a list with
    // fewer buttons than slots.
    if (item->slot < int(BuyBtns.size())) celebrate(BuyBtns[size_t(item->slot)].get());
    hideSlot(item->slot);
    if (nameOfItem == "shotgun")
      if (auto* go = LetsGoBtn.get()) go->setActive(true);
  } else {
    hideTagged(item->tag, true);
  }
  // The price is passed negated: 800 in hand and a price of 300 make 500, which is stored and then
  // shown.
  UpdateCash(-value);
}

void StoreUIManager::startAgain() {
  if (auto* notice = ImageCOin.get()) notice->setActive(false);
}

void StoreUIManager::UpdateCash() {
  if (auto* t = TotalPlayerCashTxt.get()) t->setText(std::to_string(pref::TotalCash.get()));
}

void StoreUIManager::UpdateCash(int value) {
  pref::TotalCash.set(pref::TotalCash.get() + value);
  UpdateCash();
}

void StoreUIManager::hideSlot(int slot) {
  // Slot -1, slots past a list's end and empty references are ignored; each list is checked
  // against its own size, so the two may differ in length.
  for (auto* list : {&BuyBtns, &RewardedBtns})
    if (slot >= 0 && slot < int(list->size()))
      if (auto* o = (*list)[size_t(slot)].get()) o->setActive(false);
}

// Gives an item without touching the cash, and hides its tagged object instead of its button slot.
// The id has to be one of kItems, as the literals passed below are.
void StoreUIManager::grant(const std::string& id) {
  const Item* item = itemOf(id);
  PrefsStore::instance().SetInt(item->key, 1);
  hideTagged(item->tag, true);
}

void StoreUIManager::mp5() { grant("mp5"); }
void StoreUIManager::ak47() { grant("ak47"); }
void StoreUIManager::shotgun() { grant("shotgun"); }
void StoreUIManager::m4rifle() { grant("m4rifle"); }
void StoreUIManager::sniperrifle() { grant("sniperrifle"); }
void StoreUIManager::grenades() { grant("grenades"); }

}  // namespace pd
