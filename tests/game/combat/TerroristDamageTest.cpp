// Hits through the zones, death and its reports, and every way a terrorist becomes alerted.
#include "CombatFixture.h"

#include "engine/anim/Animator.h"
#include "game/combat/Damage.h"
#include "game/mission/GameplayController.h"
#include "kits/character/Impacts.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

using TerroristDamageTest = CombatTest;

// Hits terrorists through their head and body zones, directly, by shots and by blasts, and checks
// health, alerts and what a death reports. A zone passes its damage on to its terrorist, the head
// putting 120 in place of the given amount. The kill and target counters are static, so they are
// not tied to one terrorist, and the death test sets some of them by hand before looking for a
// change. The zone helper dereferences its lookups unchecked, so the named child and its Damage
// component must exist.
Damage& zone(SceneObject& terrorist, const char* name) { return *terrorist.find(name)->getComponent<Damage>(); }

TEST_F(TerroristDamageTest, ZonesPassTheirDamageOnAndTheHeadAlwaysDeals120) {
  // Health starts at 100 and is not held at zero: a head hit leaves 100 - 120 = -20. Two body hits
  // of 50 leave exactly 0, which already counts as dead.
  struct Case {
    const char* zone;
    float damage;
    int hits;
    float health;  // after the hits
    bool dead;
  } cases[] = {
      {"Head", 1, 1, -20, true},    // a head hit kills at once whatever the weapon
      {"Head", 500, 1, -20, true},
      {"Body", 60, 1, 40, false},
      {"Body", 60, 2, -20, true},   // body hits need enough damage to take 100 to 0 or below
      {"Body", 50, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.damage) + " x" + std::to_string(c.hits));
    // Reloads for each case, so every one starts from full health.
    load({{.at = {0, 0, 0}}});
    SceneObject& t = *at("/T0");
    for (int i = 0; i < c.hits; ++i) zone(t, c.zone).Hit(c.damage);
    EXPECT_FLOAT_EQ(terrorist(0).Health, c.health);
    EXPECT_EQ(terrorist(0).isDead, c.dead);
    EXPECT_TRUE(terrorist(0).isAlerted) << "any hit alerts";
  }
}

TEST_F(TerroristDamageTest, NonFiniteHitsAreIgnoredSoTheTerroristCanStillBeKilled) {
  load({{.at = {0, 0, 0}}});
  SceneObject& t = *at("/T0");
  // Once health became NaN, every comparison with zero would be false and the terrorist could
  // never die; taking away negative infinity would make its health infinite. Both zones and the
  // terrorist's own Hit have to turn such values away.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    zone(t, "Body").Hit(bad);
    zone(t, "Head").Hit(bad);
    terrorist(0).Hit(bad);
  }
  EXPECT_FLOAT_EQ(terrorist(0).Health, 100);
  EXPECT_FALSE(terrorist(0).isDead);
  terrorist(0).Hit(150);
  EXPECT_TRUE(terrorist(0).isDead);
}

TEST_F(TerroristDamageTest, DeathReportsOnceShowsThePopUpForASecondAndRemovesTheBodyAtTwo) {
  // A value other than zero, so that the reset is visible.
  TerroristAI::Mykills = 7;
  load({{.at = {0, 0, 0}}, {.at = {10, 0, 0}}});
  EXPECT_EQ(TerroristAI::Mykills, 0) << "every terrorist resets the kill count when it starts";
  EXPECT_EQ(GameplayController::deadCounter, 2);
  frames(1);
  // Cleared by hand so that the death below can be seen to set it.
  GameplayController::updateCall = false;
  TerroristAI& t = terrorist(0);
  EXPECT_EQ(alertLines(), 0);

  zone(t.object(), "Head").Hit(10);
  EXPECT_EQ(gm().totalTarget, 49);
  EXPECT_EQ(GameplayController::deadCounter, 1);
  EXPECT_EQ(TerroristAI::Mykills, 1);
  EXPECT_TRUE(TerroristAI::giveReward);
  EXPECT_TRUE(GameplayController::updateCall);
  EXPECT_EQ(prefs().GetInt("DeadEnimies"), 1);
  EXPECT_TRUE(at("/HUD/KillReward")->activeSelf());
  // The killing hit on an unaware terrorist still plays an alert line and a hit trigger, after "Dead".
  EXPECT_EQ(alertLines(), 1);
  // rfind with position 0 can match only at the start, so this tests for the prefix "Hitted_".
  EXPECT_EQ(t.hit.rfind("Hitted_", 0), 0u);
  EXPECT_EQ(played("hit"), 1) << "the head zone's sound";
  EXPECT_EQ(played("death"), 1) << "the kill is heard";
  frames(1);
  // The hit trigger fired after "Dead" must not pull the animator out of the death state.
  EXPECT_EQ(t.animator->GetCurrentAnimatorStateInfo(0).name, "Dead");

  // A second hit on the dead changes nothing but the head sound.
  const std::string lastTrigger = t.hit;
  zone(t.object(), "Head").Hit(10);
  zone(t.object(), "Body").Hit(10);
  EXPECT_EQ(TerroristAI::Mykills, 1);
  EXPECT_EQ(gm().totalTarget, 49);
  EXPECT_FLOAT_EQ(t.Health, -20);
  EXPECT_EQ(t.hit, lastTrigger);
  // Only the head hit adds to this sound; the body hit leaves the count at 2.
  EXPECT_EQ(played("hit"), 2);
  EXPECT_EQ(played("death"), 1) << "one cry a death";

  advance(1.05);
  EXPECT_FALSE(at("/HUD/KillReward")->activeSelf()) << "hidden after one second";
  ASSERT_NE(at("/T0"), nullptr) << "the body still lies there";
  // Brings the time since the death to just over two seconds, past the body's removal. `t` refers
  // to a terrorist that is gone from here on.
  advance(1.0);
  EXPECT_EQ(at("/T0"), nullptr);
  EXPECT_NE(at("/T1"), nullptr);
}

TEST_F(TerroristDamageTest, ADeadTerroristStopsFiringAtOnce) {
  load({{.at = {0, 0, 4}, .alert = "FOLLOWER", .startsAlerted = true, .waypoints = {},
         .fields = {{"ShootingDistance", 30.0}, {"FireRate", 0.1}}}},
       {0, 0, 0});
  TerroristAI& t = terrorist(0);
  // Waits for a real shot, so that the death interrupts firing that is under way.
  ASSERT_TRUE(runUntil([&] { return player().shotsTaken > 0; }, 3));
  t.Hit(500);
  const int shots = player().shotsTaken;
  // Long enough for about fifteen shots at 0.1 s each, yet short of the two seconds after which
  // the body is removed, so `t` can still be read.
  advance(1.5);
  EXPECT_EQ(player().shotsTaken, shots);
  EXPECT_FALSE(t.CanFire);
}

TEST_F(TerroristDamageTest, DetectionVolumeAlertsOnTheFirstEntryOnly) {
  load({{.at = {0, 0, 0}}}, {0, 0, -20});
  TerroristAI& t = terrorist(0);
  frames(5);
  EXPECT_FALSE(t.isAlerted);
  movePlayer({0, 0, -4});
  frames(3);
  EXPECT_TRUE(t.isAlerted);
  EXPECT_EQ(alertLines(), 1);
  EXPECT_EQ(t.PlayerTarget.get(), &playerObject()) << "it takes the player as its target";
  // Leaves and enters again: the alert line count must stay at 1.
  movePlayer({0, 0, -20});
  frames(3);
  movePlayer({0, 0, -4});
  frames(3);
  EXPECT_EQ(alertLines(), 1);
}

TEST_F(TerroristDamageTest, ImpactsAlertWithinTenAndBlastsWithinFiftyOnceEach) {
  // Walls to shoot at 8 and 12 m from T0's hit zones; a blast 3 m from T1, 35 m from T2 and 100 m from T3.
  json walls = json::array();
  // The walls stand to either side of T0 and the shots run along z at the wall's own x, so they
  // strike a wall and never T0 itself.
  for (auto [name, x] : {std::pair{"Near", 8.0f}, {"Far", -12.0f}})
    walls.push_back({{"name", name}, {"position", {x, 1, 0}},
                     {"components", {{{"type", "Collider"}, {"fields", {{"size", {0.5, 2, 2}}}}}}}});
  load({{.at = {0, 0, 0}}, {.at = {0, 0, 40}}, {.at = {0, 0, 75}}, {.at = {0, 0, -60}}}, {0, 0, -40}, walls);
  KitHit shot;
  shot.damage = 10;
  RaycastHit struck;
  // The far wall goes first, because T0 stays alerted once the nearer impact has reached it.
  ASSERT_TRUE(Impacts::shoot({-12, 1, -5}, {0, 0, 1}, 50, shot, nullptr, struck));
  EXPECT_EQ(struck.object.get(), at("/Far"));
  EXPECT_FALSE(terrorist(0).isAlerted) << "12 m from the impact";
  ASSERT_TRUE(Impacts::shoot({8, 1, -5}, {0, 0, 1}, 50, shot, nullptr, struck));
  EXPECT_TRUE(terrorist(0).isAlerted);
  EXPECT_EQ(alertLines(), 1);

  Blast blast;
  // Too small to reach T1, 3 m away, so what is seen here is the alert and not damage.
  blast.radius = 0.5f;
  blast.center = {3, 0, 40};
  Impacts::detonate(blast);
  EXPECT_FALSE(terrorist(1).isDead) << "alerts come before the damage";
  EXPECT_TRUE(terrorist(1).isAlerted);
  EXPECT_TRUE(terrorist(2).isAlerted) << "35 m away";
  // Three lines in all: T0 from the shot, T1 and T2 from the blast.
  EXPECT_FALSE(terrorist(3).isAlerted) << "100 m away";
  // Every zone of a terrorist is told, yet each terrorist says its alert line once.
  EXPECT_EQ(alertLines(), 3);
}

TEST_F(TerroristDamageTest, ABlastPassesItsDamageThroughEachZoneItReachesAndTheHeadDeals120) {
  load({{.at = {0, 0, 0}}, {.at = {20, 0, 0}}});
  Blast low;  // reaches the body zone of T0 only
  low.center = {0, 0.3f, 1.0f};
  low.radius = 1.0f;
  low.damage = 30;
  // Without falloff the full 30 arrives at any distance inside the radius: 100 - 30 = 70.
  low.falloff = false;
  low.shielded = false;
  Impacts::detonate(low);
  EXPECT_FLOAT_EQ(terrorist(0).Health, 70);
  // The copy keeps the damage of 30, which could not kill through the body alone. At 20 m from T0
  // and with a radius of 3, it also leaves T0 at 70.
  Blast wide = low;  // reaches both zones of T1: the head's 120 kills whatever the blast's damage
  wide.center = {20, 1, 1.0f};
  wide.radius = 3;
  Impacts::detonate(wide);
  EXPECT_TRUE(terrorist(1).isDead);
  EXPECT_FLOAT_EQ(terrorist(0).Health, 70);
}

TEST_F(TerroristDamageTest, ADeadBodyCriesOnceAndGoesAfterItsTime) {
  load({}, {0, 0, -20},
       json::array({{{"name", "Body"},
                     {"components", {{{"type", "AudioSource"}},
                                     {{"type", "TerroristDead"},
                                      {"fields", {{"deadTime", 1.5}, {"DeadSounds", {"death"}}}}}}}}}));
  // The cry is already logged after loading, before the test advances any time.
  EXPECT_EQ(played("death"), 1);
  // 1.4 s and then 1.6 s bracket the deadTime of 1.5.
  advance(1.4);
  EXPECT_NE(at("/Body"), nullptr);
  advance(0.2);
  EXPECT_EQ(at("/Body"), nullptr);
}

}  // namespace
}  // namespace pd::test
