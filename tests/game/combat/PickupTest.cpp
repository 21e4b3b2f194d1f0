// Weapon pickups: ammunition top-ups, full reserves, the weapon limit, pickups that stay, and pickups that
// name no weapon of the player.
#include "CombatFixture.h"

#include "game/combat/WeaponPickup.h"

#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

// Loads a level with one pickup in front of the player, calls the pickup directly and checks
// ammunition, owned slots and which weapon gives way. A test loads the level first and then calls
// carry, which works on that level's weapons. Some results, such as the pickup's removal or the
// new weapon coming up, are checked only after frames have run.
class PickupTest : public CombatTest {
 protected:
  /// The level with one pickup of `number` in front of the player.
  void loadWithPickup(int number, bool removeOnUse = true) {
    json pickup = {{"name", "Pickup"},
                   {"tag", "Usable"},
                   {"position", {0, 0.5, 2}},
                   {"components",
                    {{{"type", "Collider"}, {"fields", {{"size", {0.8, 0.3, 0.3}}}}},
                     {{"type", "WeaponPickup"},
                      {"fields", {{"weaponNumber", number}, {"removeOnUse", removeOnUse}, {"NameOfItem", "MP5"},
                                  {"pickupSound", "reward"}, {"fullSound", "empty_click"}}}}}}};
    load({}, {0, 0, 0}, json::array({pickup}));
  }
  // Looks the object up afresh on each call and returns null once it is gone, so no test holds on
  // to a removed pickup.
  WeaponPickup* pickup() {
    SceneObject* o = at("/Pickup");
    return o ? o->getComponent<WeaponPickup>() : nullptr;
  }
  /// Owns these slots, with `hand` in hand.
  void carry(std::initializer_list<int> slots, int hand) {
    for (int s : slots) weapon(s).Give();
    weapons().currentWeapon = hand;
    // Recounts after the slots are given; the tests at the limit compare this total with
    // maxWeapons.
    weapons().UpdateTotalWeapons();
  }
};

TEST_F(PickupTest, OwnedWeaponGetsAMagazineMoreUpToItsMaximumAndThePickupGoes) {
  // From 50 the pickup adds 10. From 95 the same 10 would make 105, so the reserve stops at 100.
  for (auto [ammo, after] : {std::pair{50, 60}, {95, 100}}) {
    loadWithPickup(4);
    carry({4}, 0);
    weapon(4).ammo = ammo;
    pickup()->PickUpItem();
    EXPECT_EQ(weapon(4).ammo, after);
    frames(1);
    EXPECT_EQ(at("/Pickup"), nullptr);
    EXPECT_EQ(played("reward"), 1);
    // Starts the next pass with an empty sound log, so that its count is again 1.
    audio.clearPlayedLog();
  }
}

TEST_F(PickupTest, FullReserveOrAPickupThatStaysOnlySoundsFull) {
  for (bool removeOnUse : {true, false}) {
    loadWithPickup(4, removeOnUse);
    carry({4}, 0);
    // Leaves plenty of room in the reserve, so the refusal comes from the pickup being one that
    // stays and not from a full weapon.
    if (!removeOnUse) weapon(4).ammo = 10;
    const int before = weapon(4).ammo;
    pickup()->PickUpItem();
    frames(1);
    EXPECT_EQ(weapon(4).ammo, before);
    ASSERT_NE(pickup(), nullptr) << "the pickup stays";
    EXPECT_EQ(played("empty_click"), 1);
    audio.clearPlayedLog();
  }
}

TEST_F(PickupTest, AtTheWeaponLimitADroppableWeaponMakesRoom) {
  struct Case {
    const char* what;
    int hand;
    bool handDroppable;
    int dropped;
  } cases[] = {
      {"the droppable weapon in hand goes", 5, true, 5},
      {"the hand's cannot: the next droppable after it", 0, false, 3},
      {"none after it: wrap to the start of the list", 6, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadWithPickup(4);
    // Only the third case makes slot 6 undroppable. With 6 in hand and nothing after it, the
    // search wraps round to 3.
    weapon(6).droppable = c.handDroppable || c.hand != 6;
    carry({3, 5, 6}, c.hand);
    // The three carried slots must fill the limit exactly, or nothing would have to make room.
    ASSERT_EQ(weapons().totalWeapons, weapons().maxWeapons);
    pickup()->PickUpItem();
    EXPECT_FALSE(weapon(c.dropped).haveWeapon);
    EXPECT_TRUE(weapon(4).haveWeapon);
    EXPECT_FALSE(weapon(4).dropWillDupe);
    EXPECT_EQ(weapons().totalWeapons, weapons().maxWeapons);
    advance(0.3);
    EXPECT_EQ(weapons().currentWeapon, 4) << "the new weapon comes up";
    EXPECT_EQ(at("/Pickup"), nullptr);
  }
}

TEST_F(PickupTest, APickupThatStaysTakesTheDisplacedWeaponAwayAndMarksItsOwn) {
  loadWithPickup(4, false);
  carry({3, 5, 6}, 5);
  // Set beforehand so that the test can see the mark being cleared when the weapon is displaced.
  weapon(5).dropWillDupe = true;
  pickup()->PickUpItem();
  EXPECT_FALSE(weapon(5).haveWeapon);
  EXPECT_FALSE(weapon(5).dropWillDupe);
  EXPECT_TRUE(weapon(4).haveWeapon);
  EXPECT_TRUE(weapon(4).dropWillDupe) << "dropping it later leaves a copy";
  advance(0.3);
  EXPECT_NE(pickup(), nullptr);
  EXPECT_EQ(weapons().currentWeapon, 4);
}

TEST_F(PickupTest, APickupNamingNoWeaponOfThePlayerIsReportedAndLeftOut) {
  // Drops earlier log lines, so a match can only come from this load.
  log::clearCaptured();
  loadWithPickup(42);
  frames(1);
  EXPECT_EQ(at("/Pickup"), nullptr);
  bool reported = false;
  for (auto& line : log::takeLines()) reported |= line.find("weapon number 42") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(PickupTest, TimedRemovalWaitsItsTime) {
  loadWithPickup(4);
  pickup()->DestroyWeaponAfter(1.0f);
  // 0.9 s and then 1.1 s bracket the one-second delay.
  advance(0.9);
  EXPECT_NE(at("/Pickup"), nullptr);
  advance(0.2);
  EXPECT_EQ(at("/Pickup"), nullptr);
}

}  // namespace
}  // namespace pd::test
