/*
 * Loads the range scene from the source tree into an engine with no window and plays it by setting
 * control states, advancing game time and checking the components that react. The fixture looks up
 * the player, controls, look and weapons once, after the scene has loaded, and the tests share
 * those pointers. Input takes effect only as time advances, so each step sets a control, runs the
 * clock, then releases it. GoogleTest builds a new fixture for each test, so hits, ammunition and
 * used crates do not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "kits/character/DesktopControls.h"
#include "kits/character/FPSLook.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/RangeTarget.h"
#include "kits/character/TrainingDummy.h"
#include "kits/character/Weapon.h"
#include "kits/indicators/OffScreenIndicator.h"

namespace pd {
namespace {

// A file that cannot be opened gives an empty string, not an error, so a wrong path reaches the
// scene loader as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The shipped shooting range, played headless through its own controls.
class RangeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsSystem::of(engine);
    const auto errors = engine.scenes().loadText(readFile(PARADROP_SOURCE_DIR "/content/scenes/range.json"), "range.json");
    // Reports every load error before the assertion below ends the setup; a fatal failure here
    // also skips the test body.
    for (const auto& e : errors) ADD_FAILURE() << e.describe();
    ASSERT_TRUE(errors.empty());
    engine.advanceGameTime(0.5);
    player = engine.world().findComponent<FPSPlayer>();
    controls = engine.world().findComponent<DesktopControls>();
    look = engine.world().findComponent<FPSLook>();
    weapons = engine.world().findComponent<PlayerWeapons>();
    ASSERT_TRUE(player && controls && look && weapons);
  }
  /// Turns the eye toward a world point.
  void aimAt(glm::vec3 p) {
    // Yaw is measured from +Z toward +X and pitch is positive upward: an offset of (1, 0, 1) gives
    // yaw 45 and pitch 0, and (0, 1, 1) gives yaw 0 and pitch 45. The angles hold only for the
    // eye's present position, so aim again after moving.
    const glm::vec3 d = p - look->object().position();
    look->setAngles(glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))));
  }
  template <class T>
  T& at(const std::string& path) {
    SceneObject* o = engine.world().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<T>();
  }
  Engine engine;
  FPSPlayer* player = nullptr;
  DesktopControls* controls = nullptr;
  FPSLook* look = nullptr;
  PlayerWeapons* weapons = nullptr;
};

TEST_F(RangeScene, StartsOnItsFeetWithTheMP5AndTheIndicatorsUp) {
  EXPECT_TRUE(player->grounded());
  EXPECT_NEAR(player->object().position().y, 0, 0.05f);
  ASSERT_NE(weapons->current(), nullptr);
  EXPECT_EQ(weapons->current()->displayName, "MP5");
  EXPECT_EQ(weapons->totalWeapons, 3);
  // Four dummies and five crates.
  EXPECT_EQ(OffScreenIndicator::instance()->count(), 9u);
}

TEST_F(RangeScene, FiringKnocksDownAPopUpTargetAndHitsADummysZones) {
  aimAt(engine.world().findPath("/Target3/Plate")->position());
  controls->SetFire(true);
  engine.advanceGameTime(1.0);
  controls->SetFire(false);
  auto& target = at<RangeTarget>("/Target3");
  EXPECT_TRUE(target.down);
  EXPECT_GE(target.hits, 3);
  EXPECT_LT(weapons->current()->bulletsLeft, 30);

  // The rifle through its scope: one round, one hit zone on the character layer, the rifle's damage.
  weapons->Select(7);
  controls->SetZoom(true);
  engine.advanceGameTime(0.8);
  aimAt(engine.world().findPath("/Dummy1/Chest")->position());
  controls->SetFire(true);
  engine.advanceGameTime(0.3);
  controls->SetFire(false);
  auto& dummy = at<TrainingDummy>("/Dummy1");
  // The exact count fails if a second round lands during the 0.3 seconds or if one round counts in
  // two zones.
  EXPECT_EQ(dummy.hits, 1);
  EXPECT_FLOAT_EQ(dummy.lastDamage, 110);
  EXPECT_TRUE(dummy.down);
  EXPECT_LT(look->camera()->fieldOfView, 20);
}

TEST_F(RangeScene, ACrateAtTheBenchGivesItsWeaponWhenUsed) {
  // Walk up to the shotgun crate and use it.
  aimAt(engine.world().findPath("/Crate1/Crate")->position());
  controls->SetMoveY(1);
  engine.advanceGameTime(1.2);
  controls->SetMoveY(0);
  // The walk has changed the offset to the crate, so the earlier angles no longer point at it.
  aimAt(engine.world().findPath("/Crate1/Crate")->position());
  engine.advanceGameTime(0.1);
  EXPECT_TRUE(controls->promptShown);
  EXPECT_EQ(controls->promptText, "Shotgun");
  controls->SetUse(true);
  engine.advanceGameTime(0.6);
  controls->SetUse(false);
  engine.advanceGameTime(0.1);
  EXPECT_EQ(weapons->current()->displayName, "Shotgun");
  EXPECT_EQ(engine.world().findPath("/Crate1"), nullptr);
  EXPECT_FALSE(controls->promptShown);
}

}  // namespace
}  // namespace pd
