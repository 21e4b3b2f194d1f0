/*
 * Runs the main menu: which full-screen panel shows, what Back does, the pop-ups, and the ways out
 * to a level, the classic front end or a web page. OpenMenu is the hub: it switches panels and
 * arms the fade that onFrame then carries out. On arrival from a level, a flag kept by the
 * gameplay controller sends the start through a timed loading cover instead of straight to the
 * main panel. Pop-ups are shown on their own and leave `currentMenu` alone.
 */
#include "game/frontend/UIManager.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Show.h"
#include "engine/os/OS.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "game/core/PanelSwitch.h"
#include "game/frontend/SoundController.h"
#include "game/mission/GameData.h"
#include "game/mission/GameplayController.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"
#include "game/store/StoreUIManager.h"

#include <algorithm>
#include <iterator>

namespace pd {

PD_REGISTER(UIManager) {
  r.PD_FIELD(UIManager, currentMenu)
      .PD_FIELD(UIManager, Menues)
      .PD_FIELD(UIManager, CurrentMenuCG)
      .PD_FIELD(UIManager, canChange)
      .PD_FIELD(UIManager, changeSpeed)
      .PD_FIELD(UIManager, StorePanel)
      .PD_FIELD(UIManager, settingsPanel)
      .PD_FIELD(UIManager, exitPanel)
      .PD_FIELD(UIManager, loadingPanel2)
      .PD_FIELD(UIManager, MissionTitleTxt)
      .PD_FIELD(UIManager, MissionDescriptionTxt)
      .PD_FIELD(UIManager, soundController)
      .PD_FIELD(UIManager, LevelParent)
      .PD_FIELD(UIManager, LevelButtons)
      .PD_FIELD(UIManager, lockButtons)
      .PD_FIELD(UIManager, unlockLevels)
      .PD_FIELD(UIManager, currentLevel)
      .PD_FIELD(UIManager, levelDescription)
      .PD_FIELD(UIManager, DescriptionTxt)
      .PD_FIELD(UIManager, LevelTxt)
      .PD_FIELD(UIManager, RewardTxt)
      .PD_FIELD(UIManager, RewardIcon)
      .PD_FIELD(UIManager, typingSpeed)
      .PD_FIELD(UIManager, GameStartPanel)
      .op("OpenMenu", &UIManager::OpenMenu)
      .op("Back", &UIManager::Back)
      .op("PlayGame", &UIManager::PlayGame)
      .op("PlayClassic", &UIManager::PlayClassic)
      .op("settingsPanel_On", &UIManager::settingsPanel_On)
      .op("settingsPanel_Off", &UIManager::settingsPanel_Off)
      .op("exitPanel_On", &UIManager::exitPanel_On)
      .op("exitPanel_Off", &UIManager::exitPanel_Off)
      .op("quitApplication", &UIManager::quitApplication)
      .op("EnableGuns", &UIManager::EnableGuns)
      .op("DisableGuns", &UIManager::DisableGuns)
      .op("OnButtonClick", &UIManager::OnButtonClick)
      .op("SelectLevel", &UIManager::SelectLevel)
      .op("UpdateLevelsUI", &UIManager::UpdateLevelsUI)
      .op("LoadingPanel_On", &UIManager::LoadingPanel_On)
      .op("rewardedVideo", &UIManager::rewardedVideo);
}

void UIManager::onStart() {
  soundController = SoundController::find();
  Monotization::LoadAds();
  hideUnlockedLocks();
  // The panel fade runs on scaled time, so a scale of 0 left by a paused level would freeze it.
  Time::setTimeScale(1);
  if (GameplayController::next)
    startRoutine(returnFromLevel());
  else
    OpenMenu("MainMenu");
  // The start values must be saved before the selection check below: a new player then has level 0
  // of 1 open and gets the ring, whereas the unsaved fallback of 0 levels would fail the test.
  pref::TotalLevels.ensure();
  pref::SelectedLevel.ensure();
  collectLevelButtons();
  if (GameData* data = GameData::Instance(); data && !data->Missions.empty()) {
    const Mission& mission = data->getSelectedMission(0);
    if (auto* t = MissionTitleTxt.get()) t->setText(mission.getName());
    if (auto* t = MissionDescriptionTxt.get()) t->setText(mission.getDescription());
  }
  UpdateLevelsUI();
  // The level a player goes on with wears the ring until another is tapped.
  if (const int next = pref::SelectedLevel.get(); next < pref::TotalLevels.get()) markSelected(next);
  if (auto* s = soundController.get()) s->MenuMusicPlay();
}

void UIManager::onFrame() {
  if (!canChange) return;
  PanelGroup* cg = CurrentMenuCG.get();
  // Ends the fade when the panel is gone or fully opaque. At a speed of 2 the opacity takes half a
  // second to reach 1, and the frame after that lets input in.
  if (!cg || fadeInStep(*cg, changeSpeed, Time::deltaTime())) canChange = false;
}

void UIManager::click() {
  if (auto* s = soundController.get()) s->ButtonClickPlay();
}

void UIManager::popUpClick() {
  if (auto* s = soundController.get()) s->PlayButtonClickPlay();
}

void UIManager::OpenMenu(std::string Name) {
  click();
  // An unknown name still hides every panel, but leaves `currentMenu` as it was and starts no
  // fade.
  if (showOnlyPanel(Menues, Name, CurrentMenuCG)) {
    currentMenu = Name;
    canChange = true;
  }
  // The ad belongs to a visit made from the menu; it is held back while the return from a level is
  // still in progress.
  if (Name == "LevelSelection" && !GameplayController::next) {
    FbLogger::Instance().logEvent("SA Lets play");
    Monotization::ShowAds();
  }
}

void UIManager::Back() {
  // Panels from which Back leads to the main one. On a panel named neither here nor in the
  // branches above, Back does nothing.
  static const char* const kHome[] = {"ExitMenu", "Settings", "Missions", "Mission1LevelSelection",
                                      "Mission2LevelSelection", "Mission3LevelSelection", "LevelSelection"};
  if (currentMenu == "MainMenu") {
    OpenMenu("ExitMenu");
  } else if (currentMenu == "Store") {
    // The store first steps back to its gun cards; without a store controller Back leaves the store.
    StoreUIManager* store = Engine::current().world().findComponent<StoreUIManager>();
    // An open sub-page takes one Back to reach the gun cards and a second to leave the store.
    if (store && store->currentSubmenu != "GunStore")
      store->OpenSubmenu("GunStore");
    else
      OpenMenu("MainMenu");
  } else if (std::find(std::begin(kHome), std::end(kHome), currentMenu) != std::end(kHome)) {
    // Must be read first, because OpenMenu overwrites `currentMenu`.
    const bool fromLevels = currentMenu == "LevelSelection";
    OpenMenu("MainMenu");
    if (fromLevels) Monotization::LoadAds();
  }
}

// Holds the cover for seven seconds in all, with the ad requested after six, then opens the
// missions panel. It runs as a routine, so the rest of onStart goes on meanwhile.
Routine UIManager::returnFromLevel() {
  show(loadingPanel2, true);
  co_await seconds(6);
  FbLogger::Instance().logEvent("SA Loading After Gameplay Next Btn");
  Monotization::ShowAdsNonFB();
  co_await seconds(1);
  show(loadingPanel2, false);
  OpenMenu("Missions");
  // Cleared last, so the flag covers the whole return; from here on the level selection shows its
  // ad again.
  GameplayController::next = false;
}

void UIManager::PlayGame() { Engine::current().scenes().load("CutScene"); }

void UIManager::PlayClassic() {
  click();
  Engine::current().scenes().load("Classic");
}

// Back keeps acting on the panel underneath, since a pop-up is not recorded as the current menu.
void UIManager::showPopUp(const Ref<SceneObject>& panel, bool on) {
  show(panel, on);
  popUpClick();
}

void UIManager::settingsPanel_On() { showPopUp(settingsPanel, true); }
void UIManager::settingsPanel_Off() { showPopUp(settingsPanel, false); }
void UIManager::exitPanel_On() { showPopUp(exitPanel, true); }
void UIManager::exitPanel_Off() { showPopUp(exitPanel, false); }

void UIManager::quitApplication() { OS::Quit(); }

void UIManager::EnableGuns() {
  show(StorePanel, true);
}
void UIManager::DisableGuns() {
  show(StorePanel, false);
}

// Maps a button's word to an address from the settings; the rating page is a prefix completed with
// the application's own package identifier. An unknown word gives an empty string, which
// OnButtonClick ignores.
std::string UIManager::pageAddress(const std::string& typeOfButton) {
  Settings& settings = Settings::instance();
  if (typeOfButton == "MoreGames") return settings.getString("pages.moreGames");
  if (typeOfButton == "Rateus") return settings.getString("pages.appDetails") + OS::PackageIdentifier();
  if (typeOfButton == "Privacy") return settings.getString("pages.privacy");
  return {};
}

void UIManager::OnButtonClick(std::string typeOfButton) {
  const std::string address = pageAddress(typeOfButton);
  if (!address.empty()) OS::OpenURL(address);
}

}  // namespace pd
