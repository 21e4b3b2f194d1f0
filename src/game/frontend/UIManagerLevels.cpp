// The level-selection half of the main menu: lock overlays, button tints, the typed level brief and the
// start of a level. Progress lives in three store keys: "TotalLevels" (levels that may be started),
// "unLockLevels" (lock overlays hidden, plus 2) and "SelectedLevel" (the level the next intro leads into).
#include "engine/core/Engine.h"
#include "game/core/SceneIndex.h"
#include "game/core/PrefKeys.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/UIManager.h"
#include "game/mission/GameData.h"
#include "game/monetization/FbLogger.h"

namespace pd {

namespace {
// Level n of mission 0, or null when the catalogue has no such level.
const Level* catalogueLevel(int n) {
  GameData* data = GameData::Instance();
  if (!data || data->Missions.empty()) return nullptr;
  const auto& levels = data->getSelectedMission(0).Levels;
  return n >= 0 && n < int(levels.size()) ? &levels[size_t(n)] : nullptr;
}
}  // namespace

void UIManager::hideUnlockedLocks() {
  unlockLevels = pref::unLockLevels.get() - 2;
  log::debug("lock btns{}", unlockLevels);
  for (int i = 0; i < unlockLevels && i < int(lockButtons.size()); ++i)
    if (auto* lock = lockButtons[size_t(i)].get()) lock->setActive(false);
}

void UIManager::collectLevelButtons() {
  LevelButtons.clear();
  SceneObject* parent = LevelParent.get();
  if (!parent) return;
  const auto& children = parent->children();
  for (size_t i = 0; i + 1 < children.size(); ++i) LevelButtons.emplace_back(children[i]->getComponent<Button>());
}

void UIManager::UpdateLevelsUI() {
  const int open = pref::TotalLevels.get();
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    Button* button = LevelButtons[i].get();
    UiImage* image = button ? button->object().getComponent<UiImage>() : nullptr;
    if (image) image->color = int(i) < open ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.5f, 0.5f, 0.5f, 1);
  }
}

// The disc whose brief is shown wears its "Selected" ring, so a player who tapped a closed level sees which
// one the message is about.
void UIManager::markSelected(int lvl) {
  for (size_t i = 0; i < LevelButtons.size(); ++i)
    if (Button* button = LevelButtons[i].get())
      if (SceneObject* ring = button->object().find("Selected")) ring->setActive(int(i) == lvl);
}

void UIManager::SelectLevel(int lvl) {
  FbLogger::Instance().logEvent("Level Start No" + std::to_string(lvl + 1));
  currentLevel = lvl;
  markSelected(lvl);
  const Level* level = catalogueLevel(lvl);
  if (lvl < pref::TotalLevels.get() && level) {
    pref::SelectedLevel.set(lvl);
    levelDescription = level->getObjective();
    invoke("LoadingPanel_On", 0.5f);
    startRoutine(typeMyMessage(levelDescription, true));
  } else {
    // A level past the catalogue's end is as closed as a locked one: nothing is saved and nothing loads.
    levelDescription = "You have to complete the previous level";
    startRoutine(typeMyMessage(levelDescription, false));
  }
}

Routine UIManager::typeMyMessage(std::string _message, bool isLocked) {
  Text* description = DescriptionTxt.get();
  if (description) description->setText("");
  if (auto* t = LevelTxt.get()) t->setText("");
  if (auto* t = RewardTxt.get()) t->setText("");
  if (auto* coin = RewardIcon.get()) coin->setActive(false);
  if (auto* panel = GameStartPanel.get(); panel && panel->activeInHierarchy()) panel->setActive(false);
  // The message is typed one character at a time; a multi-byte letter goes in whole.
  for (size_t i = 0; i < _message.size();) {
    size_t n = 1;
    while (i + n < _message.size() && (static_cast<unsigned char>(_message[i + n]) & 0xC0) == 0x80) ++n;
    if ((description = DescriptionTxt.get())) description->text += _message.substr(i, n);
    i += n;
    co_await seconds(typingSpeed);
  }
  if (auto* t = LevelTxt.get()) t->setText("Level: " + std::to_string(currentLevel + 1));
  if (auto* t = RewardTxt.get()) {
    const Level* level = catalogueLevel(currentLevel);
    t->setText(level ? std::to_string(level->getReward()) : "");
    if (auto* coin = RewardIcon.get()) coin->setActive(level != nullptr);
  }
  if (auto* panel = GameStartPanel.get()) panel->setActive(isLocked);
  stopAllRoutines();
}

void UIManager::LoadingPanel_On() { Engine::current().scenes().load(sceneIndex::CutScene); }

void UIManager::rewardedVideo() {
  log::debug("LevelCompelte");
  const int open = pref::TotalLevels.get() + 1;
  pref::TotalLevels.set(open);
  pref::unLockLevels.set(open + 1);
  hideUnlockedLocks();
  UpdateLevelsUI();
}

}  // namespace pd
