#pragma once
#include "engine/core/SceneObject.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace pd {

class AudioSource;
class Text;

/// The classic front end's start panel: resets the coin balance, keeps the coin badge current and walks the
/// player from the start page through the player and weapon choice (or the weapon-or-armour branch) to the
/// level grid, each step with its way back.
class StartPanel : public Component {
  PD_COMPONENT(StartPanel)
 public:
  Ref<SceneObject> Palyers;  ///< the player models
  std::string selectSound;
  Ref<AudioSource> audi;     ///< looked up on this object when the panel starts
  Ref<Text> displayMoney;
  Ref<SceneObject> armour;
  Ref<SceneObject> armourSelection;
  Ref<SceneObject> weaponOrArmour;
  Ref<SceneObject> levelSelection;
  Ref<SceneObject> gunsPanel;
  Ref<SceneObject> WeaponSelection;
  Ref<SceneObject> startPanel;
  Ref<SceneObject> CharacterSelection;
  /// Set until the level grid's play button is used; afterwards every start opens the level grid.
  static inline bool first = true;

  void StartButton();
  void CharacterNext();
  void NextOfWeaponSelection();
  void BackofWeaponSelection();
  void BackofLevelSelection();
  /// 1 opens the weapons, 2 the armour; anything else only clicks.
  void WeaponORArmourBtn(int any);
  void BackofArmourSelection();
  void BackOfweaponOrArmour();
  void NextofArmourSelection();
  void NextOfWeaponOrArmour();
  /// The way into the weapon-or-armour branch from the start page.
  void OpenWeaponOrArmour();
  /// From the soldier choice back to the start page.
  void BackofCharacterSelection();

  void onStart() override;
  void onFrame() override;

 private:
  /// One step of the flow: the select sound, then each panel shown or hidden in order.
  using Step = std::pair<Ref<SceneObject> StartPanel::*, bool>;
  void go(std::initializer_list<Step> steps);
};

}  // namespace pd
