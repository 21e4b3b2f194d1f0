/*
 * Tracks kills and health for the running level and decides between win and loss. Both reports
 * change gameState, and CheckGameStatus turns a finished state into one call on the controller.
 * The controller can also end the level itself and then sets resultReported here, so the two share
 * that flag.
 */
#include "game/mission/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/combat/InputControl.h"
#include "game/mission/GameplayController.h"

namespace pd {

PD_REGISTER(GameManager) {
  r.PD_FIELD(GameManager, gameState)
      .PD_FIELD(GameManager, gamePlayConrtroller)
      .PD_FIELD(GameManager, currentLevel)
      .PD_FIELD(GameManager, playerHealth)
      .PD_FIELD(GameManager, totalTarget)
      .PD_FIELD(GameManager, resultReported)
      .op("setPlayerHealth", &GameManager::setPlayerHealth)
      .op("updateTerroristKills", &GameManager::updateTerroristKills)
      .op("CheckGameStatus", &GameManager::CheckGameStatus);
}

void GameManager::onCreated() {
  // The previous gameplay scene's manager went with its scene, so a live one here is a stale handle only.
  if (!instance_) {
    instance_ = this;
    HealthReceiver::setCurrent(this);
  }
  gamePlayConrtroller = Engine::current().world().findComponent<GameplayController>(true);
  gameState = GameState::Gameplay;
}

void GameManager::onDestroyed() {
  // Clears the receiver only while it is still this manager, so a newer one stays registered.
  if (HealthReceiver::current() == this) HealthReceiver::setCurrent(nullptr);
}

GameplayController* GameManager::controller() const { return gamePlayConrtroller.get(); }

void GameManager::setCurrentLevel(const Level& lvl) {
  currentLevel = lvl;
  // totalTarget is counted down by the kills, while currentLevel.target keeps the full number.
  totalTarget = lvl.target;
  // The counter shows the deaths still needed from the first frame on.
  if (auto* c = controller()) c->updateTargetTxt(std::max(totalTarget, 0), currentLevel.target);
}

void GameManager::updateTerroristKills() {
  // Tested before the decrement, so slow motion is asked for on the kill that takes the count from
  // 1 to 0.
  if (totalTarget == 1)
    if (auto* bridge = Engine::current().world().findComponent<InputControl>()) bridge->allowSlomoEffetct(true, 3.0f);
  --totalTarget;
  // Only the state changes here; the panel waits for a CheckGameStatus call.
  if (totalTarget <= 0 && gameState != GameState::Completed && !resultReported) gameState = GameState::Completed;
  if (auto* c = controller()) c->updateTargetTxt(totalTarget, currentLevel.target);
}

void GameManager::setPlayerHealth(float remainingHealth) {
  playerHealth = remainingHealth;
  auto* c = controller();
  // At 0.9 or less this call can already end the level and set resultReported, which then skips
  // the state change below and the final check.
  if (c) c->SetPlayerHealth(playerHealth);
  if (playerHealth <= 0) {
    if (c) c->SetPlayerHealth(0);
    if (!resultReported) gameState = totalTarget <= 0 ? GameState::Completed : GameState::Failed;
  }
  CheckGameStatus();
}

void GameManager::CheckGameStatus() {
  if (resultReported) return;
  auto* c = controller();
  if (gameState == GameState::Failed) {
    // Set before the controller is called, so a repeated check returns early.
    resultReported = true;
    if (c) c->LevelFailed();
  } else if (gameState == GameState::Completed) {
    resultReported = true;
    if (c) c->LevelCompleted();
  }
}

}  // namespace pd
