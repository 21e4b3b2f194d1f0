#pragma once
#include "engine/core/SceneObject.h"
#include "game/mission/GameState.h"
#include "game/mission/Level.h"
#include "kits/character/KitSeams.h"

namespace pd {

class GameplayController;

/// The state of the level being played: deaths still needed, the player's last health, won or lost.
/// It hands the result to the gameplay controller, once per level.
class GameManager : public Component, public HealthReceiver {
  PD_COMPONENT(GameManager)
 public:
  GameState gameState = GameState::Gameplay;
  Ref<GameplayController> gamePlayConrtroller;
  Level currentLevel;
  float playerHealth = 100;
  int totalTarget = 0;
  /// Set once the level's result (complete or failed) has been handed to the controller.
  bool resultReported = false;

  /// The live game manager of the gameplay scene, or nullptr.
  static GameManager* instance() { return instance_.get(); }

  /// Starts the level: the deaths it needs and the target counter's first value.
  void setCurrentLevel(const Level& lvl);
  /// The character kit's report after every hit on the player (100 is full health).
  void setPlayerHealth(float remainingHealth) override;
  /// One terrorist died (whatever killed it).
  void updateTerroristKills();
  /// Shows the result if the level has one and it has not been shown yet.
  void CheckGameStatus();

  void onCreated() override;
  void onDestroyed() override;

 private:
  GameplayController* controller() const;
  static inline Ref<GameManager> instance_;
};

}  // namespace pd
