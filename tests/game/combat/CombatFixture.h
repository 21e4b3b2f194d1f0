#pragma once
// A small level for the combat tests: a floor with a navigation mesh, the level state and gameplay
// controller, the kit's player with a weapon list, and terrorists built the way the level layouts build
// them (agent, animator, sound, model with muzzle, head and body zones on the character layer, detection
// volume, waypoints).
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/TerroristAI.h"
#include "game/mission/GameManager.h"
#include "engine/core/Registry.h"
#include "kits/character/KitSeams.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace pd::test {

using nlohmann::json;

/// One terrorist of the test level.
struct TerroristSpec {
  glm::vec3 at{0, 0, 0};
  std::string start = "IDLE";       ///< "IDLE" or "WALKER"
  std::string alert = "WAYPOINTS";  ///< "WAYPOINTS" or "FOLLOWER"
  bool startsAlerted = false;
  std::vector<glm::vec3> waypoints = {};
  json fields = json::object();     ///< more TerroristAI fields
};

/// The player as the terrorists see it: a capsule tagged "Player" that keeps count of the shots that reach it
/// (the kit's own player keeps its capsule where its body walks, so tests could not move it by hand).
class TargetKit : public Component, public KitPlayer, public HitReceiver {
  PD_COMPONENT(TargetKit)
 public:
  float health = 100;
  int shotsTaken = 0;
  KitHit lastShot;
  bool restarting() const override { return false; }
  void ApplyDamage(const KitHit& hit) override {
    health -= hit.damage;
    ++shotsTaken;
    lastShot = hit;
  }
  void setSlowMotionEffect(bool) override {}
  bool bulletTimeActive() const override { return false; }
  float hitPoints() const override { return health; }
};

class CombatTest : public ::testing::Test {
 protected:
  CombatTest();
  ~CombatTest() override;

  /// Loads the level with these terrorists (named T0, T1...) and the player at `player`, then runs one frame.
  void load(const std::vector<TerroristSpec>& terrorists, glm::vec3 player = {0, 0, -20},
            json extraObjects = json::array());
  TerroristAI& terrorist(int i);
  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  SceneObject& playerObject() { return *at("/FPS Player"); }
  TargetKit& player() { return *playerObject().getComponent<TargetKit>(); }
  PlayerWeapons& weapons() { return *at("/FPS Player/FPS Camera/FPS Weapons")->getComponent<PlayerWeapons>(); }
  Weapon& weapon(int slot) { return *weapons().weapon(slot); }
  GameManager& gm() { return *GameManager::instance(); }
  /// Moves the player (and its capsule) to `p`.
  void movePlayer(glm::vec3 p);
  /// Runs frames until `done` holds, at most `seconds` of game time; whether it came to hold.
  bool runUntil(const std::function<bool()>& done, double seconds);
  void frames(int n);
  void advance(double seconds) { engine.advanceGameTime(seconds); }
  /// Clips played so far whose name is `clip`.
  int played(const std::string& clip) const;
  /// Alert lines played so far.
  int alertLines() const { return played("alert1") + played("alert2") + played("alert3"); }
  PrefsStore& prefs() { return PrefsStore::instance(); }

  Engine engine;
  AudioSystem& audio;
};

}  // namespace pd::test
