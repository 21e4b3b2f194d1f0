// The level's weapon ownership pass, the sniper rifle of sniper levels and the weapon display.
#include "CombatFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/GunDataManager.h"
#include "game/mission/GameplayController.h"

#include <nlohmann/json.hpp>
#include <set>

namespace pd::test {
namespace {

// Adds a weapon display and a GunDataManager to the combat level, which otherwise has neither.
class GunOwnershipTest : public CombatTest {
 protected:
  // Loads the level afresh, so a test calls it once per case, after setting the preferences and
  // before taking references to objects.
  void loadWithManager() {
    json icons = json::array();
    // Icon names follow the slot numbers, so "gun4" on the display means slot 4.
    for (int i = 0; i <= 7; ++i) icons.push_back("gun" + std::to_string(i));
    json hud = {{"name", "WeaponHud"},
                {"children",
                 {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
                  {{"name", "Bullets"}, {"components", {{{"type", "Text"}}}}},
                  {{"name", "Grenades"}, {"components", {{{"type", "Text"}}}}},
                  {{"name", "GrenadeBtn"}},
                  {{"name", "VideoBtn"}}}}};
    // The fields point to the display by absolute path and have to match the names given to the
    // hud object above.
    json manager = {{"name", "Guns"},
                    {"components",
                     {{{"type", "GunDataManager"},
                       {"fields",
                        {{"GunImage", "/WeaponHud/Icon"}, {"GunIcons", icons}, {"GunBullets", "/WeaponHud/Bullets"},
                         {"grenadesTxt", "/WeaponHud/Grenades"}, {"GrenadeBtnObj", "/WeaponHud/GrenadeBtn"},
                         {"VideoBtn", "/WeaponHud/VideoBtn"}}}}}}};
    load({}, {0, 0, 0}, json::array({hud, manager}));
  }
  GunDataManager& manager() { return *at("/Guns")->getComponent<GunDataManager>(); }
  // Slot 0 is in every result because the player starts with it; grenades are not a slot here and
  // are checked apart.
  std::set<int> owned() {
    std::set<int> out;
    for (int s = 0; s <= 7; ++s)
      if (weapon(s).haveWeapon) out.insert(s);
    return out;
  }
  std::string text(const char* path) { return at(path)->getComponent<Text>()->text; }
};

TEST_F(GunOwnershipTest, OwnershipKeysGiveWeaponsWithAFullReserveAfterThreeSeconds) {
  // Each case pairs saved keys with the slots they should give: "MP5" gives slot 4, and the four
  // single guns together give 3, 5, 6 and 7. Slots 1 and 2 come only with "UnlockAllGuns".
  struct Case {
    std::vector<std::pair<const char*, int>> keys;
    std::set<int> owned;
    bool grenades;
  } cases[] = {
      {{{"MP5", 1}}, {0, 4}, false},
      {{{"Shotgun", 1}, {"AK47", 1}, {"M4Rifle", 1}, {"SniperRifle", 1}}, {0, 3, 5, 6, 7}, false},
      {{{"UnlockAllGuns", 1}}, {0, 1, 2, 3, 4, 5, 6, 7}, false},  // every gun, but no grenades
      {{{"MP5", 2}, {"Grenades", 1}}, {0}, true},                  // only 1 means owned
  };
  for (const Case& c : cases) {
    prefs().DeleteAll();
    // Without this key the level counts as a fresh tutorial, which hides the grenade button and
    // would spoil the last case.
    prefs().SetInt("TutorialStart", 1);  // the tutorial's hold on the grenade button is tested below
    for (auto [key, value] : c.keys) prefs().SetInt(key, value);
    SCOPED_TRACE(c.keys.front().first);
    loadWithManager();
    EXPECT_FALSE(at("/WeaponHud/VideoBtn")->activeSelf());
    advance(2.8);
    EXPECT_EQ(owned(), std::set<int>{0}) << "nothing before three seconds";
    advance(0.3);
    EXPECT_EQ(owned(), c.owned);
    // A given gun comes with an empty magazine and a full reserve, 0 and 100 here. Slot 0 is
    // skipped because it was not given and keeps its 10 and 20.
    for (int s : c.owned)
      if (s != 0) {
        EXPECT_EQ(weapon(s).bulletsLeft, 0) << s;
        EXPECT_EQ(weapon(s).ammo, weapon(s).maxAmmo) << s;
      }
    EXPECT_EQ(weapons().currentWeapon, 0) << "given weapons are not selected";
    EXPECT_EQ(weapons().grenadeWeapon->haveWeapon, c.grenades);
    EXPECT_EQ(at("/WeaponHud/GrenadeBtn")->activeSelf(), c.grenades);
    EXPECT_EQ(text("/WeaponHud/Grenades"), c.grenades ? "4" : "") << "the count is written only when owned";
    // The pass runs once and leaves no further call waiting.
    EXPECT_FALSE(manager().isInvoking("updateWeaponPurchases"));
  }
}

TEST_F(GunOwnershipTest, TheTutorialAndTheOwnershipPassAgreeOnTheGrenadeButtonWhateverTheirOrder) {
  // Three orders of the two 3-second steps: as they fall, the ownership pass first, the pass again later.
  for (int order = 0; order < 3; ++order) {
    for (bool owned : {false, true}) {
      SCOPED_TRACE("order " + std::to_string(order) + (owned ? ", grenades owned" : ", none owned"));
      prefs().DeleteAll();
      if (owned) prefs().SetInt("Grenades", 1);
      loadWithManager();
      auto& tutorial = *engine.world().findComponent<GameplayController>();
      // The fixture's controller has no grenade button set, so it is joined to the display here,
      // before its three-second step falls due.
      tutorial.granadeBtn = Ref<SceneObject>(at("/WeaponHud/GrenadeBtn"));
      if (order == 1) {
        advance(1);
        // Runs the pass at 1 s, well ahead of the tutorial's step, which the next advance then
        // reaches.
        manager().updateWeaponPurchases();
      }
      advance(3.1);
      if (order == 2) manager().updateWeaponPurchases();
      // This holds even with grenades owned: the weapon is given, but the untaught tutorial keeps
      // its button away.
      EXPECT_FALSE(at("/WeaponHud/GrenadeBtn")->activeSelf()) << "a fresh level 0 teaches the grenade later";
      EXPECT_EQ(weapons().grenadeWeapon->haveWeapon, owned) << "grenades only through their key";

      tutorial.ChangeWeaponButton();
      advance(3.1);
      EXPECT_TRUE(at("/WeaponHud/GrenadeBtn")->activeSelf()) << "the grenade step shows it to teach it";
      // From here on the pass decides by the key alone, hiding the button without grenades and
      // leaving it with them.
      manager().updateWeaponPurchases();
      EXPECT_EQ(at("/WeaponHud/GrenadeBtn")->activeSelf(), owned) << "taught: ownership decides again";
      tutorial.PressGeranadeBtn();
      advance(3.1);
      EXPECT_EQ(at("/WeaponHud/GrenadeBtn")->activeSelf(), owned) << "after the grenade step";
    }
  }
}

TEST_F(GunOwnershipTest, SniperLevelRifleHasTheLevelsRoundsUnlessOwned) {
  for (bool ownsRifle : {false, true}) {
    SCOPED_TRACE(ownsRifle ? "rifle owned" : "rifle not owned");
    prefs().DeleteAll();
    if (ownsRifle) prefs().SetInt("SniperRifle", 1);
    loadWithManager();
    // Asks for slot 7 with five rounds; the checks at 0.9 s and 1.2 s show that the rifle arrives
    // after about one second.
    manager().setWeapon(7, 5);
    advance(0.9);
    EXPECT_FALSE(weapon(7).haveWeapon);
    advance(0.3);
    EXPECT_TRUE(weapon(7).haveWeapon);
    EXPECT_EQ(weapons().currentWeapon, 7) << "equipped";
    // The sum is checked because the rifle is already reloading, and the rounds move from reserve
    // to magazine when that ends.
    EXPECT_EQ(weapon(7).bulletsLeft + weapon(7).ammo, 5) << "the level's rounds, handed over in reserve";
    EXPECT_TRUE(weapons().reloading()) << "an empty rifle loads itself as it comes up";
    EXPECT_EQ(played("reload"), 1);
    advance(weapon(7).reloadTime);
    EXPECT_EQ(weapon(7).bulletsLeft, 5);
    EXPECT_EQ(text("/WeaponHud/Bullets"), "5/0");
    advance(1);  // past the ownership pass
    EXPECT_EQ(weapon(7).bulletsLeft, 5) << "owning the rifle fills the reserve, never empties the magazine";
    // The ownership pass raises the reserve to 100 only when the key is set; otherwise the five
    // rounds are all there is.
    EXPECT_EQ(weapon(7).ammo, ownsRifle ? weapon(7).maxAmmo : 0);
    // The reload sound is counted over the whole log, so the second round would find two without
    // this.
    audio.clearPlayedLog();
  }
}

TEST_F(GunOwnershipTest, DisplayShowsMagazineAndReserveAfterEveryChangeAndTheIconOfTheSlot) {
  loadWithManager();
  frames(1);
  EXPECT_EQ(text("/WeaponHud/Bullets"), "10/20");
  EXPECT_EQ(at("/WeaponHud/Icon")->getComponent<UiImage>()->sprite, "gun0");
  weapon(0).ammo = 15;  // a reserve change alone
  frames(1);
  EXPECT_EQ(text("/WeaponHud/Bullets"), "10/15");
  // Magazine and reserve change before the same frame, and the text must show both new values, not
  // a mix such as "3/15".
  weapon(0).bulletsLeft = 3;  // a reload changing both in one frame
  weapon(0).ammo = 8;
  frames(1);
  EXPECT_EQ(text("/WeaponHud/Bullets"), "3/8");
  weapon(4).Give();
  weapons().Select(4);
  // Long enough for the 0.05 s switch but not for a reload to finish, so the text still shows the
  // empty magazine and full reserve that Give() left.
  advance(0.3);
  EXPECT_EQ(at("/WeaponHud/Icon")->getComponent<UiImage>()->sprite, "gun4");
  EXPECT_EQ(text("/WeaponHud/Bullets"), "0/100");
}

}  // namespace
}  // namespace pd::test
