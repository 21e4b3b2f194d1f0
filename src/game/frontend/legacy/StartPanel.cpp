/*
 * Switches the classic menu between its pages by showing and hiding panels. Each button handler is
 * a fixed list of panel changes passed to go, which plays the select sound and applies them in
 * order. No current page is recorded: the panels' own visibility is the only state, so each list
 * must hide everything the page being left had shown. The coin balance lives in the preference
 * store, shared with the other classic screens.
 */
#include "game/frontend/legacy/StartPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/frontend/legacy/LegacyScreen.h"

namespace pd {

using S = StartPanel;

PD_REGISTER(StartPanel) {
  r.PD_FIELD(StartPanel, Palyers)
      .PD_FIELD(StartPanel, selectSound)
      .PD_FIELD(StartPanel, audi)
      .PD_FIELD(StartPanel, displayMoney)
      .PD_FIELD(StartPanel, armour)
      .PD_FIELD(StartPanel, armourSelection)
      .PD_FIELD(StartPanel, weaponOrArmour)
      .PD_FIELD(StartPanel, levelSelection)
      .PD_FIELD(StartPanel, gunsPanel)
      .PD_FIELD(StartPanel, WeaponSelection)
      .PD_FIELD(StartPanel, startPanel)
      .PD_FIELD(StartPanel, CharacterSelection)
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
  // This only adds the level grid and hides nothing, so the other panels stay as the scene set
  // them.
  if (!first) show(levelSelection, true);
}

void StartPanel::onFrame() {
  // Reading the balance every frame lets the badge follow coins spent on other screens without
  // being told.
  if (Text* t = displayMoney.get()) t->setText(std::to_string(legacy::coins()));
}

void StartPanel::go(std::initializer_list<Step> steps) {
  legacy::playSelect(audi.get(), selectSound);
  // Steps name panels by pointer to member, so the lists hold no references of their own and each
  // panel is looked up on this object when the step runs.
  for (const auto& [panel, shown] : steps) show(this->*panel, shown);
}

void StartPanel::StartButton() {
  go({{&S::Palyers, true}, {&S::CharacterSelection, true}, {&S::startPanel, false}});
}
// The weapon page is made of two panels, gunsPanel and WeaponSelection, which are switched
// together here and in the other handlers that enter or leave it. The character page pairs Palyers
// with CharacterSelection in the same way.
void StartPanel::CharacterNext() {
  go({{&S::gunsPanel, true}, {&S::WeaponSelection, true}, {&S::CharacterSelection, false}, {&S::Palyers, false}});
}
void StartPanel::NextOfWeaponSelection() {
  go({{&S::gunsPanel, false}, {&S::WeaponSelection, false}, {&S::levelSelection, true}});
}
void StartPanel::BackofWeaponSelection() {
  go({{&S::CharacterSelection, true}, {&S::WeaponSelection, false}, {&S::gunsPanel, false}, {&S::Palyers, true}});
}
void StartPanel::BackofLevelSelection() {
  go({{&S::WeaponSelection, true}, {&S::levelSelection, false}, {&S::gunsPanel, true}});
}

void StartPanel::WeaponORArmourBtn(int any) {
  if (any == 1)
    go({{&S::weaponOrArmour, false}, {&S::WeaponSelection, true}, {&S::gunsPanel, true}});
  else if (any == 2)
    go({{&S::armour, true}, {&S::armourSelection, true}, {&S::weaponOrArmour, false}});
  else
    go({});
}

// The armour page is also a pair, armour and armourSelection, so both go off before the choice
// page returns.
void StartPanel::BackofArmourSelection() {
  go({{&S::armour, false}, {&S::armourSelection, false}, {&S::weaponOrArmour, true}});
}
void StartPanel::BackOfweaponOrArmour() {
  go({{&S::weaponOrArmour, false}, {&S::startPanel, true}});
}
void StartPanel::NextofArmourSelection() {
  go({{&S::armour, false}, {&S::armourSelection, false}, {&S::levelSelection, true}});
}
void StartPanel::NextOfWeaponOrArmour() {
  go({{&S::weaponOrArmour, false}, {&S::levelSelection, true}});
}
void StartPanel::OpenWeaponOrArmour() {
  go({{&S::weaponOrArmour, true}, {&S::startPanel, false}});
}
void StartPanel::BackofCharacterSelection() {
  go({{&S::startPanel, true}, {&S::CharacterSelection, false}, {&S::Palyers, false}});
}

}  // namespace pd
