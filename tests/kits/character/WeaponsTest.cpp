#include "KitFixture.h"

#include "engine/audio/AudioSystem.h"
#include "kits/character/RangePickup.h"

namespace pd::test {
namespace {

class WeaponsTest : public KitTest {
 protected:
  /// Knife in slot 0 (not droppable, not counted), pistol 1, shotgun 3, MP5 4, AK 5; limit of three.
  void SetUp() override {
    floor();
    makePlayer();
    knife = &addWeapon(0, 0, true);
    knife->meleeSwingDelay = 0.1f;
    knife->droppable = false;
    knife->addsToTotalWeaps = false;
    pistol = &addWeapon(1, 1, true);
    addWeapon(2, 2, false);
    shotgun = &addWeapon(3, 3, false);
    mp5 = &addWeapon(4, 4, true);
    ak = &addWeapon(5, 5, false);
    weapons->maxWeapons = 3;
    weapons->firstWeapon = 1;
    // What a dropped weapon leaves behind.
    templates = &world().create("Templates");
    templates->setActive(false);
    SceneObject& dropped = world().create("DroppedGun", templates);
    dropped.setTag("Usable");
    for (Weapon* w : {pistol, shotgun, mp5, ak}) w->pickupTemplate = Ref<SceneObject>(&dropped);
    frames(2);
  }
  void select(int slot) {
    weapons->Select(slot);
    engine.advanceGameTime(2 * weapons->switchTime + 0.05);
  }
  int droppedCount() { return int(world().findAllWithTag("Usable").size()); }

  Weapon *knife, *pistol, *shotgun, *mp5, *ak;
  SceneObject* templates;
};

TEST_F(WeaponsTest, SelectingLowersTheWeaponInHandAndRaisesAnOwnedOne) {
  EXPECT_EQ(weapons->currentWeapon, 1);
  EXPECT_EQ(weapons->totalWeapons, 2);  // pistol and MP5; the knife does not count
  EXPECT_TRUE(pistol->object().activeSelf());
  EXPECT_FALSE(mp5->object().activeSelf());

  weapons->Select(4);
  frames(2);
  EXPECT_TRUE(weapons->switching());
  EXPECT_EQ(weapons->currentWeapon, 1);  // still lowering the pistol
  engine.advanceGameTime(2 * weapons->switchTime + 0.05);
  EXPECT_FALSE(weapons->switching());
  EXPECT_EQ(weapons->currentWeapon, 4);
  EXPECT_TRUE(mp5->object().activeSelf());
  EXPECT_FALSE(pistol->object().activeSelf());

  select(3);  // not owned: nothing happens
  EXPECT_EQ(weapons->currentWeapon, 4);
  select(42);
  EXPECT_EQ(weapons->currentWeapon, 4);

  // Next wraps past the unowned slots: MP5 -> knife -> pistol.
  weapons->SelectNextWeapon();
  engine.advanceGameTime(0.5);
  EXPECT_EQ(weapons->currentWeapon, 0);
  weapons->SelectNextWeapon();
  engine.advanceGameTime(0.5);
  EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST_F(WeaponsTest, ASelectionRunOnAnotherComponentSurvivesTheListGoingAway) {
  SceneObject& game = world().create("GunData");
  auto& host = game.addComponent<PickupCounter>();
  host.startRoutine(weapons->SelectWeapon(4, false, false));
  frames(1);
  world().destroy(&player->object());
  engine.advanceGameTime(1);  // the routine wakes, finds no list and ends
  EXPECT_EQ(world().findPath("/FPS Player"), nullptr);
}

TEST_F(WeaponsTest, DroppingLeavesAPickupBringsUpTheNextWeaponAndRecounts) {
  EXPECT_TRUE(weapons->DropWeapon(1));
  frames(1);
  EXPECT_FALSE(pistol->haveWeapon);
  EXPECT_EQ(droppedCount(), 1);
  EXPECT_EQ(weapons->currentWeapon, 4);
  EXPECT_TRUE(mp5->object().activeSelf());
  EXPECT_EQ(weapons->totalWeapons, 1);

  EXPECT_FALSE(weapons->DropWeapon(0));  // the knife stays
  EXPECT_FALSE(weapons->DropWeapon(3));  // not carried
  EXPECT_FALSE(weapons->DropWeapon(9));
  EXPECT_EQ(droppedCount(), 1);
}

TEST_F(WeaponsTest, APickupAtTheWeaponLimitReplacesTheHandsWeaponOrTheNextDroppableOne) {
  bool taken = false;
  // Below the limit: the shotgun joins, is selected, and the count reaches the limit.
  ASSERT_TRUE(RangePickup::giveTo(*weapons, 3, taken));
  engine.advanceGameTime(0.5);
  EXPECT_EQ(weapons->currentWeapon, 3);
  EXPECT_EQ(weapons->totalWeapons, 3);
  EXPECT_EQ(droppedCount(), 0);

  // At the limit with a droppable shotgun in hand: the shotgun is dropped for the AK.
  ASSERT_TRUE(RangePickup::giveTo(*weapons, 5, taken));
  engine.advanceGameTime(0.5);
  EXPECT_FALSE(shotgun->haveWeapon);
  EXPECT_TRUE(ak->haveWeapon);
  EXPECT_EQ(weapons->currentWeapon, 5);
  EXPECT_EQ(weapons->totalWeapons, 3);
  EXPECT_EQ(droppedCount(), 1);

  // With the knife in hand, the next droppable weapon after it goes: the pistol.
  select(0);
  ASSERT_TRUE(RangePickup::giveTo(*weapons, 3, taken));
  engine.advanceGameTime(0.5);
  EXPECT_FALSE(pistol->haveWeapon);
  EXPECT_TRUE(mp5->haveWeapon);
  EXPECT_TRUE(shotgun->haveWeapon);
  EXPECT_EQ(weapons->totalWeapons, 3);

  // Ammunition for a carried weapon tops the reserve up by a magazine, never past the maximum.
  shotgun->ammo = shotgun->maxAmmo - 5;
  ASSERT_TRUE(RangePickup::giveTo(*weapons, 3, taken));
  EXPECT_EQ(shotgun->ammo, shotgun->maxAmmo);
  EXPECT_FALSE(RangePickup::giveTo(*weapons, 3, taken));
  EXPECT_FALSE(taken);
}

TEST_F(WeaponsTest, FiringSpendsTheMagazineAndAReloadRefillsItFromTheReserve) {
  pistol->bulletsLeft = 2;
  pistol->ammo = 5;
  pistol->bulletsPerClip = 6;
  pistol->automatic = false;
  input->record.fireHold = true;
  engine.advanceGameTime(0.5);  // held: a pistol fires once per pull
  EXPECT_EQ(pistol->bulletsLeft, 1);
  input->record.fireHold = false;
  frames(1);
  input->record.fireHold = true;
  frames(1);
  EXPECT_EQ(pistol->bulletsLeft, 0);
  input->record.fireHold = false;
  engine.advanceGameTime(0.2);  // past the fire rate

  // An empty magazine reloads by itself on the next pull.
  input->record.fireHold = true;
  frames(1);
  input->record.fireHold = false;
  EXPECT_TRUE(weapons->reloading());
  engine.advanceGameTime(pistol->reloadTime + 0.05);
  EXPECT_EQ(pistol->bulletsLeft, 5);
  EXPECT_EQ(pistol->ammo, 0);

  // Switching away cancels a reload in progress.
  pistol->bulletsLeft = 1;
  pistol->ammo = 10;
  input->record.reloadPress = true;
  frames(1);
  input->record.reloadPress = false;
  EXPECT_TRUE(weapons->reloading());
  select(4);
  EXPECT_FALSE(weapons->reloading());
  EXPECT_EQ(pistol->bulletsLeft, 1);
}

TEST_F(WeaponsTest, AWeaponComingIntoTheHandEmptyLoadsItselfFromTheReserve) {
  AudioSystem& audio = AudioSystem::install(engine);
  auto played = [&](const std::string& clip) {
    int n = 0;
    for (const auto& r : audio.playedLog()) n += r.clip == clip;
    return n;
  };
  struct Case {
    const char* what;
    int magazine, reserve;
    bool reloads;
    int magazineAfter, reserveAfter;
  } cases[] = {
      {"empty magazine, rounds in reserve", 0, 50, true, 30, 20},
      {"empty magazine, a few rounds in reserve", 0, 5, true, 5, 0},
      {"empty magazine, empty reserve", 0, 0, false, 0, 0},
      {"part-full magazine", 4, 50, false, 4, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    select(1);
    audio.clearPlayedLog();
    mp5->bulletsLeft = c.magazine;
    mp5->ammo = c.reserve;
    select(4);
    EXPECT_EQ(weapons->reloading(), c.reloads) << "the HUD's reload ring follows this";
    EXPECT_EQ(played(mp5->reloadSound), c.reloads ? 1 : 0);
    engine.advanceGameTime(mp5->reloadTime + 0.05);
    EXPECT_EQ(mp5->bulletsLeft, c.magazineAfter);
    EXPECT_EQ(mp5->ammo, c.reserveAfter);
    if (c.magazineAfter == 0) {  // nothing to load: the trigger only clicks
      input->record.fireHold = true;
      frames(2);
      input->record.fireHold = false;
      frames(1);
      EXPECT_EQ(played(mp5->emptySound), 1);
      EXPECT_FALSE(weapons->reloading());
    }
  }
}

}  // namespace
}  // namespace pd::test
