#include "game/frontend/legacy/StartPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/frontend/legacy/LegacyScreen.h"

namespace pd {

using legacy::setShown;

PD_REGISTER(StartPanel) {
  r.field("Palyers", &StartPanel::Palyers)
      .field("selectSound", &StartPanel::selectSound)
      .field("audi", &StartPanel::audi)
      .field("displayMoney", &StartPanel::displayMoney)
      .field("armour", &StartPanel::armour)
      .field("armourSelection", &StartPanel::armourSelection)
      .field("weaponOrArmour", &StartPanel::weaponOrArmour)
      .field("levelSelection", &StartPanel::levelSelection)
      .field("gunsPanel", &StartPanel::gunsPanel)
      .field("WeaponSelection", &StartPanel::WeaponSelection)
      .field("startPanel", &StartPanel::startPanel)
      .field("CharacterSelection", &StartPanel::CharacterSelection)
      .staticField("first", &StartPanel::first)
      .op("StartButton", &StartPanel::StartButton)
      .op("CharacterNext", &StartPanel::CharacterNext)
      .op("NextOfWeaponSelection", &StartPanel::NextOfWeaponSelection)
      .op("BackofWeaponSelection", &StartPanel::BackofWeaponSelection)
      .op("BackofLevelSelection", &StartPanel::BackofLevelSelection)
      .op("WeaponORArmourBtn", &StartPanel::WeaponORArmourBtn)
      .op("BackofArmourSelection", &StartPanel::BackofArmourSelection)
      .op("BackOfweaponOrArmour", &StartPanel::BackOfweaponOrArmour)
      .op("NextofArmourSelection", &StartPanel::NextofArmourSelection)
      .op("NextOfWeaponOrArmour", &StartPanel::NextOfWeaponOrArmour)
      .op("OpenWeaponOrArmour", &StartPanel::OpenWeaponOrArmour)
      .op("BackofCharacterSelection", &StartPanel::BackofCharacterSelection);
}

void StartPanel::onStart() {
  // Every visit starts with a full purse, whatever was spent before.
  legacy::setCoins(5000);
  log::debug("load start");
  audi = object().getComponent<AudioSource>();
  if (!first) setShown(levelSelection, true);
}

void StartPanel::onFrame() {
  if (Text* t = displayMoney.get()) t->setText(std::to_string(legacy::coins()));
}

void StartPanel::click() { legacy::playSelect(audi.get(), selectSound); }

void StartPanel::StartButton() {
  click();
  setShown(Palyers, true);
  setShown(CharacterSelection, true);
  setShown(startPanel, false);
}

void StartPanel::CharacterNext() {
  click();
  setShown(gunsPanel, true);
  setShown(WeaponSelection, true);
  setShown(CharacterSelection, false);
  setShown(Palyers, false);
}

void StartPanel::NextOfWeaponSelection() {
  click();
  setShown(gunsPanel, false);
  setShown(WeaponSelection, false);
  setShown(levelSelection, true);
}

void StartPanel::BackofWeaponSelection() {
  click();
  setShown(CharacterSelection, true);
  setShown(WeaponSelection, false);
  setShown(gunsPanel, false);
  setShown(Palyers, true);
}

void StartPanel::BackofLevelSelection() {
  click();
  setShown(WeaponSelection, true);
  setShown(levelSelection, false);
  setShown(gunsPanel, true);
}

void StartPanel::WeaponORArmourBtn(int any) {
  click();
  if (any == 1) {
    setShown(weaponOrArmour, false);
    setShown(WeaponSelection, true);
    setShown(gunsPanel, true);
  } else if (any == 2) {
    setShown(armour, true);
    setShown(armourSelection, true);
    setShown(weaponOrArmour, false);
  }
}

void StartPanel::BackofArmourSelection() {
  click();
  setShown(armour, false);
  setShown(armourSelection, false);
  setShown(weaponOrArmour, true);
}

void StartPanel::BackOfweaponOrArmour() {
  click();
  setShown(weaponOrArmour, false);
  setShown(startPanel, true);
}

void StartPanel::NextofArmourSelection() {
  click();
  setShown(armour, false);
  setShown(armourSelection, false);
  setShown(levelSelection, true);
}

void StartPanel::NextOfWeaponOrArmour() {
  click();
  setShown(weaponOrArmour, false);
  setShown(levelSelection, true);
}

void StartPanel::OpenWeaponOrArmour() {
  click();
  setShown(weaponOrArmour, true);
  setShown(startPanel, false);
}

void StartPanel::BackofCharacterSelection() {
  click();
  setShown(startPanel, true);
  setShown(CharacterSelection, false);
  setShown(Palyers, false);
}

}  // namespace pd
