/*
 * Writes the small combat level as JSON, loads it through the scene manager and offers helpers to
 * run it and look into it. The constructor installs the audio, physics and navigation systems and
 * resets state that outlives a test: preferences, captured log lines and static counters. load()
 * then assembles floor, level state, player and terrorists, runs a frame and sets the level. The
 * accessors find objects by fixed paths, so load() has to come first and the names written here
 * must match those paths.
 */
#include "CombatFixture.h"

#include "engine/core/Registry.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/mission/GameplayController.h"

#include <nlohmann/json.hpp>

namespace pd::test {

// The empty body registers the type without fields: scene text can create it by name but sets no
// values on it.
PD_REGISTER(TargetKit) {}

namespace {

json vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

json comp(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

// References such as "./Model/Muzzle" start at the terrorist itself, so every one is wired to its
// own parts; the child names further down must match them.
json terroristObject(int i, const TerroristSpec& s) {
  json ai = {{"agent", "."},        {"model", "./Model"},        {"muzzle", "./Model/Muzzle"},
             {"animator", "."},     {"wayPoints", "./Waypoints"}, {"_StartBehave", s.start},
             {"_AlertBehave", s.alert}, {"canAlertOther", s.startsAlerted}, {"FireSound", "shot_ak47"},
             {"AlertDialogues", {"alert1", "alert2", "alert3"}}, {"DeathSound", "death"}};
  // Written after the defaults, so a field given by a test replaces the one set above.
  for (auto& [k, v] : s.fields.items()) ai[k] = v;
  json waypoints = json::array();
  // Waypoints are given in world space but hang under the terrorist, so its position is taken off:
  // a point at x = 5 for a terrorist at x = 2 is stored as x = 3.
  for (size_t w = 0; w < s.waypoints.size(); ++w)
    waypoints.push_back({{"name", "W" + std::to_string(w)}, {"position", vec(s.waypoints[w] - s.at)}});
  json zone = [](const char* name, const char* tag, json collider) {
    return json{{"name", name}, {"tag", tag}, {"layer", 13},
                {"components", {comp("Collider", std::move(collider)), comp("Damage", {{"HeadShot", "."}})}}};
  }("Head", "Head", {{"shape", "Sphere"}, {"radius", 0.2}, {"center", {0, 1.7, 0}}});
  zone["components"].push_back(comp("AudioSource", {{"clip", "hit"}}));
  // The box reaches from y = 0.1 to 1.5 and the head sphere from 1.5 to 1.9, so the zones meet
  // without overlapping and the height of a shot decides which one it hits.
  json body = {{"name", "Body"}, {"tag", "Untagged"}, {"layer", 13},
               {"components", {comp("Collider", {{"size", {0.6, 1.4, 0.4}}, {"center", {0, 0.8, 0}}}),
                               comp("Damage")}}};
  return {{"name", "T" + std::to_string(i)},
          {"tag", "terrorist"},
          {"position", vec(s.at)},
          {"components",
           {comp("NavMeshAgent", {{"updateRotation", false}, {"radius", 0.4}}),
            comp("Animator", {{"controller", "terrorist"}}), comp("AudioSource"), comp("TerroristAI", ai)}},
          {"children",
           {{{"name", "Model"}, {"children", {{{"name", "Muzzle"}, {"active", false}, {"position", {0, 1.4, 0.6}}}}}},
            zone,
            body,
            {{"name", "Detector"},
             {"components", {comp("Collider", {{"shape", "Sphere"}, {"radius", 6}, {"isTrigger", true}}),
                             comp("PlayerDetector")}}},
            {{"name", "Waypoints"}, {"children", waypoints}}}}};
}

json playerJson(glm::vec3 at) {
  json weaponList = json::array();
  json weaponObjects = json::array();
  // A weapon's number equals its place in weaponOrder, which lets tests use one slot number for
  // both. Only slot 0 is owned at the start, with 10 rounds loaded and 20 in reserve, and it
  // cannot be dropped.
  for (int slot = 0; slot <= 7; ++slot) {
    weaponObjects.push_back({{"name", "Gun" + std::to_string(slot)},
                             {"components",
                              {comp("Weapon", {{"weaponNumber", slot},
                                               {"haveWeapon", slot == 0},
                                               {"droppable", slot != 0},
                                               {"bulletsLeft", 10},
                                               {"ammo", 20},
                                               {"maxAmmo", 100},
                                               {"bulletsPerClip", 10},
                                               {"damage", 60},
                                               {"spread", 0},
                                               {"recoil", 0},
                                               {"fireSound", ""}})}}});
    weaponList.push_back("./Gun" + std::to_string(slot));
  }
  // Grenades stay out of weaponOrder and are reached through grenadeWeapon, so looping over slots
  // 0 to 7 does not meet them.
  weaponObjects.push_back({{"name", "Grenades"},
                           {"components", {comp("Weapon", {{"weaponNumber", 8}, {"maxAmmo", 4}, {"ammo", 0}})}}});
  // The short switchTime lets a weapon change finish within the fractions of a second that tests
  // wait.
  json list = {{"name", "FPS Weapons"},
               {"components", json::array({comp("PlayerWeapons", {{"weaponOrder", weaponList},
                                                                  {"grenadeWeapon", "./Grenades"},
                                                                  {"switchTime", 0.05}})})},
               {"children", weaponObjects}};
  // The weapon list hangs under the camera because weapons() looks for it at /FPS Player/FPS
  // Camera/FPS Weapons.
  json eye = {{"name", "FPS Camera"},
              {"position", {0, 1.6, 0}},
              {"components", json::array({comp("Camera"), comp("FPSLook")})},
              {"children", json::array({list})}};
  // Height 1.8 around a centre of 0.9 puts the bottom of the capsule at the object's position, so
  // a player at y = 0 stands on the floor.
  json capsule = {{"shape", "Capsule"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}};
  return {{"name", "FPS Player"},
          {"tag", "Player"},
          {"layer", 8},
          {"position", vec(at)},
          {"components", json::array({comp("Collider", capsule),
                                      comp("TargetKit")})},
          {"children", json::array({eye})}};
}

}  // namespace

// The header declares engine before audio, so the engine already exists when the audio system is
// installed on it; swapping those members would break this.
CombatTest::CombatTest() : audio(AudioSystem::install(engine)) {
  PhysicsSystem::of(engine);
  engine.addSystem(std::make_unique<NavSystem>());
  prefs().DeleteAll();
  log::clearCaptured();
  // These are static and keep their values from one test to the next, so kills counted by an
  // earlier test would show up in this one.
  GameplayController::updateCall = false;
  GameplayController::deadCounter = 0;
  TerroristAI::Mykills = 0;
  TerroristAI::giveReward = false;
}

// Clears the store again so that keys set by this test do not reach the next one.
CombatTest::~CombatTest() { prefs().DeleteAll(); }

void CombatTest::load(const std::vector<TerroristSpec>& terrorists, glm::vec3 player, json extraObjects) {
  json objects = json::array();
  objects.push_back({{"name", "Floor"},
                     {"position", {0, -0.5, 0}},
                     {"components", {comp("Collider", {{"size", {160, 1, 160}}})}}});
  objects.push_back({{"name", "Level"},
                     {"components", {comp("NavMeshSurface", {{"agentRadius", 0.4}, {"cellSize", 0.3},
                                                             {"tileSize", 0}, {"layerMask", 1}})}}});
  // The gameplay controller below refers to /HUD/KillReward, so that object has to be in the scene
  // even for tests that do not look at it.
  objects.push_back({{"name", "HUD"}, {"children", {{{"name", "KillReward"}, {"active", false}}}}});
  objects.push_back({{"name", "Game"},
                     {"components", {comp("GameManager"), comp("GameplayController", {{"enimiDeadReward", "/HUD/KillReward"}})}}});
  objects.push_back(playerJson(player));
  // The index becomes the name, T0 for the first, and terrorist(i) relies on that.
  for (size_t i = 0; i < terrorists.size(); ++i) objects.push_back(terroristObject(int(i), terrorists[i]));
  for (auto& o : extraObjects) objects.push_back(o);
  json scene = {{"name", "CombatLevel"}, {"objects", objects}};
  // Every load error is reported as a test failure, and the load carries on so that all of them
  // are seen.
  for (auto& e : engine.scenes().loadText(scene.dump(), "combat.scene.json")) ADD_FAILURE() << e.describe();
  frames(1);
  // Enough deaths needed that no test ends the level by accident.
  Level level;
  level.target = 50;
  gm().setCurrentLevel(level);
}

// The index must be below the number of terrorists passed to load(), unless extra objects add more
// under the same naming.
TerroristAI& CombatTest::terrorist(int i) {
  SceneObject* o = at("/T" + std::to_string(i));
  EXPECT_NE(o, nullptr);
  return *o->getComponent<TerroristAI>();
}

void CombatTest::movePlayer(glm::vec3 p) { playerObject().setPosition(p); }

bool CombatTest::runUntil(const std::function<bool()>& done, double seconds) {
  const double end = engine.clocks().gameTime + seconds;
  // The condition is tested before the time limit: if it already holds no frame runs, and one that
  // comes true in the last frame still counts.
  while (!done()) {
    if (engine.clocks().gameTime >= end) return false;
    engine.frame();
  }
  return true;
}

void CombatTest::frames(int n) {
  for (int i = 0; i < n; ++i) engine.frame();
}

// Counts exact names over the whole played log, so a test that repeats a scenario has to clear the
// log in between.
int CombatTest::played(const std::string& clip) const {
  int n = 0;
  for (const auto& r : audio.playedLog())
    if (r.clip == clip) ++n;
  return n;
}

}  // namespace pd::test
