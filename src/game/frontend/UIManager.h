#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class Button;
class PanelGroup;
class SoundController;
class Text;

/// The main menu's controller: shows one full-screen panel of `Menues` at a time and fades it in, walks back
/// through the panel graph, opens the pop-ups and the outside pages, covers the menu on the way back from a
/// finished level, and runs the level selection (locks, tints, the typed level brief, the start of a level).
class UIManager : public Component {
  PD_COMPONENT(UIManager)
 public:
  // Panels.
  std::string currentMenu = "MainMenu";
  std::vector<Ref<PanelGroup>> Menues;
  Ref<PanelGroup> CurrentMenuCG;
  bool canChange = false;
  float changeSpeed = 2;  ///< opacity units per second of the fade-in
  Ref<SceneObject> StorePanel;
  Ref<SceneObject> settingsPanel;
  Ref<SceneObject> exitPanel;
  Ref<SceneObject> loadingPanel2;
  Ref<Text> MissionTitleTxt;
  Ref<Text> MissionDescriptionTxt;
  Ref<SoundController> soundController;

  // Level selection.
  Ref<SceneObject> LevelParent;          ///< level buttons in order; its last child is not a level button
  std::vector<Ref<Button>> LevelButtons;  ///< collected from LevelParent at start
  std::vector<Ref<SceneObject>> lockButtons;  ///< entry k covers the button of level k + 1
  int unlockLevels = 0;
  int currentLevel = 0;
  std::string levelDescription;
  Ref<Text> DescriptionTxt;
  Ref<Text> LevelTxt;
  Ref<Text> RewardTxt;
  Ref<SceneObject> RewardIcon;  ///< the coin beside the reward, shown only while a reward is
  float typingSpeed = 0.5f;  ///< seconds between typed characters
  Ref<SceneObject> GameStartPanel;

  void OpenMenu(std::string Name);
  void Back();
  /// Loads the parachute intro.
  void PlayGame();
  /// Loads the scene named "Classic"; while there is none the tap logs the refusal and the menu stays.
  void PlayClassic();
  void settingsPanel_On();
  void settingsPanel_Off();
  void exitPanel_On();
  void exitPanel_Off();
  void quitApplication();
  void EnableGuns();
  void DisableGuns();
  /// Opens the outside page of a button type: "MoreGames", "Rateus" or "Privacy"; anything else does nothing.
  void OnButtonClick(std::string typeOfButton);
  /// The address `OnButtonClick` opens for a button type, empty for none.
  static std::string pageAddress(const std::string& typeOfButton);

  void SelectLevel(int lvl);
  void UpdateLevelsUI();
  Routine typeMyMessage(std::string _message, bool isLocked);
  /// Loads the scene at build index 2 (the parachute intro that leads into the chosen level).
  void LoadingPanel_On();
  /// Opens the next level outright.
  void rewardedVideo();

  void onStart() override;
  void onFrame() override;

 private:
  Routine returnFromLevel();
  void hideUnlockedLocks();
  void collectLevelButtons();
  void markSelected(int lvl);
  void click();
  void popUpClick();
  void showPopUp(const Ref<SceneObject>& panel, bool on);
};

}  // namespace pd
