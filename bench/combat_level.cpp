// deps: paradrop_game
// The largest level layout's fighting, headless: the level state, the gameplay controller, the weapon
// ownership display, the player, and every terrorist alerted and firing (runners on their waypoints,
// followers closing in), built from the shipped combat templates. Reports the game logic alone (every
// component's frame hook) and the whole frame (with physics, navigation crowd, animators and audio).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/combat/TerroristAI.h"

namespace {

using nlohmann::json;

// The largest layout holds 11 terrorists; 24 shows the headroom.

// A numbered object name ("T7").
std::string named(const char* stem, int i) {
  // A longer name is cut at 31 characters rather than written past the buffer.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d", stem, i);
  return buf;
}

// The default is an empty object because a default json value would be null, and "fields" has to
// stay an object for components without any.
json comp(const char* type, json fields = json::object()) { return {{"type", type}, {"fields", std::move(fields)}}; }

// Builds the whole level as a JSON document for the scene loader. References are written as paths:
// "/HUD/Bullets" starts at the root, "./Gun3" at the object that holds the component, so renaming
// an object here means changing the paths to it. The terrorists must stay the last objects added,
// since the closing loop finds them by counting back from the end.
json levelScene(int terrorists) {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/templates/combat.json");
  json templates = json::parse(in);
  json objects = json::array();
  objects.push_back({{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {comp("Collider", {{"size", {120, 1, 120}}})}}});
  // 0.5236 radians is a twelfth of a turn, so wall 3 stands at about (0, 1.5, 30). At 3 high and
  // centred on 1.5, the walls rest on the floor's top at 0.
  for (int i = 0; i < 12; ++i)  // cover: a ring of walls
    objects.push_back({{"name", named("Wall", i)},
                       {"position", {30 * std::cos(i * 0.5236), 1.5, 30 * std::sin(i * 0.5236)}},
                       {"components", {comp("Collider", {{"size", {4, 3, 0.6}}})}}});
  objects.push_back({{"name", "Level"}, {"components", {comp("NavMeshSurface", {{"agentRadius", 0.4}, {"cellSize", 0.3}, {"layerMask", 1}})}}});
  // These objects exist for the Game object below, whose fields point at them by path.
  objects.push_back({{"name", "HUD"},
                     {"children", {{{"name", "KillReward"}, {"active", false}},
                                   {{"name", "Bullets"}, {"components", {{{"type", "Text"}}}}},
                                   {{"name", "Grenades"}, {"components", {{{"type", "Text"}}}}}}}});
  objects.push_back({{"name", "Game"},
                     {"components", {comp("GameManager"), comp("GameplayController", {{"enimiDeadReward", "/HUD/KillReward"}}),
                                     comp("GunDataManager", {{"GunBullets", "/HUD/Bullets"}, {"grenadesTxt", "/HUD/Grenades"}})}}});
  json guns = json::array(), order = json::array();
  // Slot s holds the gun with weaponNumber s, so the order list and the numbers agree. Only gun 0
  // is owned at the start.
  for (int s = 0; s <= 7; ++s) {
    guns.push_back({{"name", named("Gun", s)}, {"components", {comp("Weapon", {{"weaponNumber", s}, {"haveWeapon", s == 0}})}}});
    order.push_back("./Gun" + std::to_string(s));
  }
  // The capsule is 1.8 high and centred at 0.9, which puts the player's feet at the object's
  // origin.
  objects.push_back({{"name", "FPS Player"}, {"tag", "Player"}, {"layer", 8},
                     {"components", {comp("Collider", {{"shape", "Capsule"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}}),
                                     comp("FPSPlayer", {{"painSound", ""}, {"deathSound", ""}})}},
                     {"children", {{{"name", "FPS Camera"}, {"components", {comp("Camera"), comp("FPSLook")}},
                                    {"children", {{{"name", "FPS Weapons"}, {"components", {comp("PlayerWeapons", {{"weaponOrder", order}})}},
                                                   {"children", guns}}}}}}}});
  for (int i = 0; i < terrorists; ++i) {
    // Spreads the terrorists evenly on a circle of radius 40, outside the walls at 30. Odd ones
    // are followers: of 11, five follow and six run their waypoints.
    const float a = float(i) * 6.2832f / float(terrorists);
    const bool follower = i % 2 == 1;
    // Three points on a circle of radius 8, about 120 degrees apart, since 2.1 radians is 120.3
    // degrees.
    json waypoints = json::array();
    for (int w = 0; w < 3; ++w)
      waypoints.push_back(
          {{"name", named("W", w)},
           {"position", {8 * std::cos(static_cast<float>(w) * 2.1f), 0, 8 * std::sin(static_cast<float>(w) * 2.1f)}}});
    // The override changes only the fields it names and leaves the rest to the template.
    // PlayerDamageApply is close to zero so that long fire hardly wears the player down.
    objects.push_back({{"copy", "Terrorist"},
                       {"name", named("T", i)},
                       {"position", {40 * std::cos(a), 0, 40 * std::sin(a)}},
                       {"override", {{"TerroristAI", {{"canAlertOther", true}, {"_AlertBehave", follower ? "FOLLOWER" : "WAYPOINTS"},
                                                      {"ShootingDistance", 30}, {"PlayerDamageApply", 0.0001}, {"ShootTime", 2}}}}},
                       {"children", {{{"name", "Route"}, {"children", waypoints}}}}});
  }
  // `objects` is copied into the scene, so its size still holds for the index below. With 11
  // terrorists there are 28 objects, 17 of them placed before, and the terrorists are entries 17
  // to 27.
  json scene = {{"name", "BenchLevel"}, {"templates", templates["templates"]}, {"objects", objects}};
  // Each terrorist patrols the points around its own spot.
  for (int i = 0; i < terrorists; ++i)
    scene["objects"][objects.size() - size_t(terrorists) + size_t(i)]["override"]["TerroristAI"]["wayPoints"] = "./Route";
  return scene;
}

// A running level for one benchmark. The systems go in before the scene is loaded, because loading
// already runs the components' created and enabled hooks.
struct Level {
  pd::Engine engine;
  explicit Level(int terrorists) {
    pd::log::setConsoleLevel(spdlog::level::err);
    pd::AudioSystem::install(engine);
    pd::PhysicsSystem::of(engine);
    engine.addSystem(std::make_unique<pd::NavSystem>());
    // Load errors are printed but do not stop the run, so look at stderr before relying on the
    // figures.
    for (auto& e : engine.scenes().loadText(levelScene(terrorists).dump(), "bench_level.json")) std::fprintf(stderr, "%s\n", e.describe().c_str());
    engine.advanceGameTime(5);  // everyone alerted, moving or firing
  }
};

// Times the frame hooks of four component types, picked by type name; the hooks of the player and
// the weapons are left out of the figure. The list keeps plain pointers, so its components must
// live until the loop ends.
void BM_CombatLevelLogic(benchmark::State& state) {
  Level level(int(state.range(0)));
  auto& world = level.engine.world();
  std::vector<pd::Component*> logic;
  for (pd::SceneObject* root : world.roots())
    for (pd::Component* c : root->getComponentsInChildren<pd::Component>())
      if (c->type().name == "TerroristAI" || c->type().name == "GameplayController" || c->type().name == "GunDataManager" ||
          c->type().name == "GameManager")
        logic.push_back(c);
  // Counted once before the loop, as a sign that the level really is fighting after its five
  // seconds of warm-up.
  int firing = 0;
  for (auto* t : world.findComponents<pd::TerroristAI>()) firing += t->CanFire;
  for (auto _ : state) {
    // One frame of the game's own hooks; the engine's frame between keeps the world moving.
    state.PauseTiming();
    // This frame calls the same hooks as part of its dispatch, so they run twice per iteration,
    // once untimed here and once timed below.
    level.engine.frame();
    state.ResumeTiming();
    for (auto* c : logic) c->onFrame();
  }
  state.counters["terrorists"] = double(state.range(0));
  state.counters["firing_at_start"] = firing;
}
// A fixed count spares the library its trial runs, so the level is not rebuilt while it searches
// for an iteration count.
BENCHMARK(BM_CombatLevelLogic)->Arg(11)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_CombatLevelWholeFrame(benchmark::State& state) {
  Level level(int(state.range(0)));
  for (auto _ : state) level.engine.frame();
  state.counters["terrorists"] = double(state.range(0));
}
BENCHMARK(BM_CombatLevelWholeFrame)->Arg(11)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
