// The shipped level scene (content/scenes/level.json, written by tools/levelgen) as a player meets it.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HorseController.h"
#include "game/combat/TerroristAI.h"
#include "game/mission/GameManager.h"
#include "game/mission/GameplayController.h"
#include "kits/character/FPSHud.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <fstream>
#include <sstream>

namespace pd::test {
namespace {

// GoogleTest builds a new fixture, and so a new Engine, for each test. The preferences sit in a
// singleton outside the engine, so they are wiped on the way in and again on the way out;
// otherwise a saved level or purchase would leak into the next test.
class LevelSceneTest : public ::testing::Test {
 protected:
  LevelSceneTest() {
    log::setConsoleLevel(spdlog::level::err);
    AudioSystem::install(engine);
    PhysicsSystem::of(engine);
    engine.addSystem(std::make_unique<NavSystem>());
    PrefsStore::instance().DeleteAll();
  }
  ~LevelSceneTest() override { PrefsStore::instance().DeleteAll(); }

  // The level number is saved before the scene loads, so whatever reads it during start-up already
  // finds it. Load errors are recorded without stopping the test, then one frame runs. Calling
  // this twice in a test keeps the other preferences.
  void play(int level) {
    PrefsStore::instance().SetInt("SelectedLevel", level);
    std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/level.json");
    std::stringstream bytes;
    bytes << in.rdbuf();
    for (auto& e : engine.scenes().loadText(bytes.str(), "level.json", 3)) ADD_FAILURE() << e.describe();
    engine.frame();
  }
  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  // The path must exist and carry a Text, since both lookups are dereferenced unchecked.
  std::string text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
  bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
  PlayerWeapons& weapons() { return *engine.world().findComponent<PlayerWeapons>(); }

  Engine engine;
};

TEST_F(LevelSceneTest, AFreshPlayerHasNoGrenadesAndOneWeaponDisplayShowsTheGunInHand) {
  play(2);
  EXPECT_FALSE(shown("/Canvas/Controls/Grenade")) << "no grenade button, badge empty, before ownership is known";
  // Ownership is settled only some way into the level, so the hidden button is checked at once and
  // again after 3.2 game seconds.
  engine.advanceGameTime(3.2);
  EXPECT_FALSE(weapons().grenadeWeapon->haveWeapon) << "grenades are bought, not given";
  EXPECT_FALSE(shown("/Canvas/Controls/Grenade"));
  EXPECT_EQ(text("/Canvas/Controls/Grenade/Count/Text"), "");
  EXPECT_FALSE(weapons().weapon(7)->haveWeapon) << "the sniper rifle is bought, or lent by a sniper level";
  EXPECT_EQ(text("/Canvas/HUD/Weapon/Ammo"), "30/120");
  EXPECT_EQ(at("/Canvas/HUD/Weapon/Icon")->getComponent<UiImage>()->sprite, "icon_mp5");
  EXPECT_FALSE(engine.world().findComponent<FPSHud>()->showAmmo) << "the kit's own copy stays hidden";

  // This key outlives the reload below. The helpers search the world at each call, so the later
  // checks read the newly loaded objects.
  PrefsStore::instance().SetInt("Grenades", 1);
  play(2);
  engine.advanceGameTime(3.2);
  EXPECT_TRUE(shown("/Canvas/Controls/Grenade"));
  EXPECT_EQ(text("/Canvas/Controls/Grenade/Count/Text"), std::to_string(weapons().grenadeWeapon->maxAmmo));
}

TEST_F(LevelSceneTest, EveryButtonOfTheResultPanelsIsAuthoredWaiting) {
  play(0);
  // Neither panel has been opened by the test, so this reads the state they have one frame after
  // loading.
  for (const char* panel : {"/Canvas/Panels/Complete", "/Canvas/Panels/Failed"})
    for (Button* b : at(panel)->getComponentsInChildren<Button>(true))
      EXPECT_FALSE(b->interactable) << panel << "/" << b->object().name();
}

TEST_F(LevelSceneTest, GettingOffTheHorseAfterAGallopLeavesThePlayerBesideIt) {
  play(2);
  auto* riding = engine.world().findComponent<HorseController>();
  ASSERT_NE(riding, nullptr);
  riding->HorseControlsEnable();
  engine.frame();
  SceneObject* horse = riding->HorseModel.get();
  // The move covers about 19 units, the length of (6, 18), far more than the 2.5 allowed below, so
  // a player left where the ride began fails the check.
  horse->setPosition(horse->position() + glm::vec3(-6, 0, 18));
  horse->setRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
  engine.frame();
  riding->HorseControlsDisable();
  engine.frame();
  const glm::vec3 player = at("/Player")->position();
  // Only x and z are measured, so a difference in height does not count.
  const glm::vec3 side = horse->position() - player;
  EXPECT_LT(std::hypot(side.x, side.z), 2.5f) << "dropped beside the horse, not where the ride began";
}

TEST_F(LevelSceneTest, NobodyShootsThePlayerWhileTheObjectiveStillCoversPlay) {
  PrefsStore::instance().SetInt("TutorialStart", 1);
  play(20);  // a late level whose awake terrorists open fire at once
  const GameManager& gm = *GameManager::instance();
  engine.advanceGameTime(8);
  EXPECT_EQ(gm.playerHealth, 100) << "hit while reading the objective";
  at("/Canvas/Panels/Objective")->setActive(false);
  // The second wait is the control: it shows that this level's terrorists do hit within 8 seconds,
  // without which the unchanged health above would prove nothing.
  engine.advanceGameTime(8);
  EXPECT_LT(gm.playerHealth, 100) << "they fire once the player is in play";
}

TEST_F(LevelSceneTest, TheMovementAndJumpKeysRideTheHorseAsTheStickAndJumpButtonDo) {
  // Key state is static and outlives the engine, so it is cleared here and again at the end.
  Input::reset();
  engine.addSystem(std::make_unique<InputSystem>());
  play(2);
  auto* riding = engine.world().findComponent<HorseController>();
  ASSERT_NE(riding, nullptr);
  at("/Canvas/Panels/Objective")->setActive(false);
  riding->HorseControlsEnable();
  engine.frame();
  Animator& horse = *riding->HorseModel->getComponent<Animator>();
  // Two frames follow each key change, so the result does not hang on whether input is read before
  // or after the riding code within a frame.
  auto key = [&](SDL_Scancode k, bool down) {
    Input::injectKey(k, down);
    engine.frame();
    engine.frame();
  };
  key(SDL_SCANCODE_W, true);
  EXPECT_TRUE(horse.GetBool("Run"));
  // W is still held here, so the turn is tested during a run.
  key(SDL_SCANCODE_A, true);
  EXPECT_TRUE(horse.GetBool("TurnRight")) << "left, as a push of the stick to the left";
  key(SDL_SCANCODE_A, false);
  key(SDL_SCANCODE_W, false);
  EXPECT_FALSE(horse.GetBool("Run"));
  EXPECT_FALSE(horse.GetBool("TurnRight"));
  // The jump is checked while Space is still down, two frames after the press.
  key(SDL_SCANCODE_SPACE, true);
  EXPECT_TRUE(riding->airborne);
  key(SDL_SCANCODE_SPACE, false);
  Input::reset();
}

TEST_F(LevelSceneTest, EveryTerroristOfEveryLayoutStandsInTheOpen) {
  play(0);
  auto& controller = *engine.world().findComponent<GameplayController>();
  // One loaded scene serves every layout, switched in place, with a frame for each before its
  // terrorists are examined.
  for (int level = 0; level < int(controller.AllLevels.size()); ++level) {
    controller.ActivateLevel(level);
    engine.frame();
    for (SceneObject* t : engine.world().findAllWithTag("terrorist")) {
      // Straight down from above its head, the first thing met is the terrorist itself or the ground.
      const glm::vec3 p = t->position();
      RaycastHit hit;
      // The ray starts 30 above the terrorist's position and is 40 long, so it ends 10 below it:
      // from height 2 it runs from 32 to -8. A miss ends the whole test, because the next line
      // needs a struck object.
      ASSERT_TRUE(Physics::Raycast(p + glm::vec3(0, 30, 0), {0, -1, 0}, 40, hit));
      const SceneObject* struck = hit.object.get();
      // A hit on a child counts as the terrorist, since a collider may sit on a part of the model.
      EXPECT_TRUE(struck == t || struck->isChildOf(t) || struck->name() == "Ground")
          << "level " << level << " " << t->name() << " is under " << struck->name();
    }
  }
}

}  // namespace
}  // namespace pd::test
