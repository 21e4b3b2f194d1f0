/*
 * Handles taps on the level grid and a delayed refresh that lights the stored unlock level. The
 * frame update starts the refresh routine, and two flags guard it: one says it is still due, the
 * other that it is already waiting. A tap changes the highlights and copies the catalogue entry,
 * but writes nothing to the store.
 */
#include "game/frontend/legacy/LevelSlectionManager.h"
#include "engine/core/Registry.h"
#include "game/core/SceneIndex.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/frontend/legacy/LegacyScreen.h"
#include "game/frontend/legacy/StartPanel.h"
#include "game/mission/GameData.h"

namespace pd {

PD_REGISTER(LevelSlectionManager) {
  r.PD_FIELD(LevelSlectionManager, selectSound)
      .PD_FIELD(LevelSlectionManager, audi)
      .PD_FIELD(LevelSlectionManager, imageButton)
      .PD_FIELD(LevelSlectionManager, firstUnlock)
      .PD_FIELD(LevelSlectionManager, once)
      .PD_FIELD(LevelSlectionManager, _selectedLevel)
      .staticField("indexLevel", &LevelSlectionManager::indexLevel)
      .op("LevelSelectionButtons", &LevelSlectionManager::LevelSelectionButtons)
      .op("PlayButton", &LevelSlectionManager::PlayButton);
}

void LevelSlectionManager::onStart() {
  log::debug("Load selection");
  audi = object().getComponent<AudioSource>();
}

void LevelSlectionManager::onFrame() {
  // The routine clears once only after its wait, so refreshStarted_ is what stops a new one
  // starting on every frame until then.
  if (once && !refreshStarted_) {
    refreshStarted_ = true;
    startRoutine(refresh());
  }
}

Routine LevelSlectionManager::refresh() {
  co_await seconds(0.5);
  firstUnlock = pref::unlockNum.get();
  // The stored number may lie past the list: 4 with four highlights lights nothing, yet indexLevel
  // still becomes 4.
  if (firstUnlock >= 0 && size_t(firstUnlock) < imageButton.size())
    show(imageButton[size_t(firstUnlock)], true);
  indexLevel = firstUnlock;
  once = false;
}

void LevelSlectionManager::LevelSelectionButtons(int any) {
  for (size_t i = 0; i < imageButton.size(); ++i) {
    show(imageButton[i], int(i) == any);
    if (int(i) != any) continue;
    log::debug("{}any value", any);
    // The grid may hold more buttons than the catalogue has levels; those select nothing.
    if (GameData* data = GameData::Instance(); data && !data->Missions.empty()) {
      const auto& levels = data->getSelectedMission(0).Levels;
      // For a button past the catalogue's end, _selectedLevel keeps its earlier value.
      if (i < levels.size()) {
        _selectedLevel = levels[i];
        log::debug("{} selected level", _selectedLevel.getObjective());
      }
    }
    legacy::playSelect(audi.get(), selectSound);
    log::debug("Indexlevel is :{}", indexLevel);
  }
}

void LevelSlectionManager::PlayButton() {
  // The flag is static, so it outlives this scene and StartPanel::onStart can read it after the
  // load.
  StartPanel::first = false;
  Engine::current().scenes().load(sceneIndex::Menu);
}

}  // namespace pd
