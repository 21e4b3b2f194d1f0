/*
 * Gives the result panels a shared button lock and a bounds-checked lookup of the saved level.
 */
#include "game/mission/ResultPanel.h"
#include "game/core/PrefKeys.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/mission/GameData.h"

namespace pd::ResultPanel {

void setButtons(SceneObject& panel, bool interactable) {
  for (Button* b : panel.getComponentsInChildren<Button>(true)) b->setInteractable(interactable);
}

const Level* levelPlayed() {
  GameData* data = GameData::Instance();
  // Checked first, because mission 0 is read next.
  if (!data || data->Missions.empty()) return nullptr;
  const auto& levels = data->getSelectedMission(0).Levels;
  const int n = pref::SelectedLevel.get();
  // With 10 levels, 0 to 9 are accepted; -1 and 10 give nullptr.
  return n >= 0 && n < int(levels.size()) ? &levels[size_t(n)] : nullptr;
}

}  // namespace pd::ResultPanel
