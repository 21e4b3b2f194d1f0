/*
 * Exercises the store panel of the menu against the saved preferences: the first cash, buying with
 * it, packs and free grants. The store reads its preference keys when it starts and hides what is
 * already owned, so a test sets the keys it needs before startMenu() and calls it again to see a
 * later start. Purchases go through buyFromLocal or a click on a Buy button. Results are read back
 * twice, from the keys and from the texts and active flags of the panel.
 */
#include "MenuFixture.h"

#include "engine/ui/Button.h"
#include "game/store/StoreUIManager.h"

namespace pd::test {
namespace {

// "MP5" is left out because the first start sets it to 1, while these must be written as 0.
const char* const kGunKeys[] = {"Shotgun", "M4Rifle", "AK47", "SniperRifle", "Grenades", "UnlockAllGuns"};
std::string gun(const std::string& card, const std::string& part) { return "/Panels/Store/GunStore/" + card + "/" + part; }

TEST_F(MenuTest, TheFirstStoreStartGivesFifteenCashAndTheMp5) {
  startMenu();
  EXPECT_EQ(prefs().GetInt("TotalCash"), 15);
  EXPECT_EQ(text("/Panels/Store/Cash"), "15");
  EXPECT_EQ(prefs().GetInt("MP5"), 1);
  for (const char* key : kGunKeys) {
    // The key itself must exist: a value of 0 alone would not prove that the start wrote it.
    EXPECT_TRUE(prefs().HasKey(key)) << key;
    EXPECT_EQ(prefs().GetInt(key), 0) << key;
  }
  EXPECT_FALSE(active(gun("MP5", "Buy")));
  EXPECT_FALSE(active(gun("MP5", "Video")));
  EXPECT_TRUE(active(gun("AK47", "Buy")));
  EXPECT_EQ(text(gun("AK47", "Price")), "300");
  EXPECT_EQ(text(gun("AK47", "Name")), "AK47");
  // A later start after a won level keeps the reward and adds nothing.
  prefs().SetInt("TotalCash", 215);
  prefs().SetInt("Shotgun", 1);
  startMenu();
  EXPECT_EQ(prefs().GetInt("TotalCash"), 215);
  EXPECT_FALSE(active(gun("Shotgun", "Buy")));
  EXPECT_FALSE(active(gun("Shotgun", "Video")));
}

TEST_F(MenuTest, APurchaseNeedsTheWholePriceAndOtherwiseShowsTheNoticeForTwoSeconds) {
  struct Case {
    int cash, price;
    bool bought;
  } cases[] = {{500, 500, true}, {500, 501, false}};
  // The two cases sit on either side of the limit: 500 cash pays a price of 500 and leaves 0,
  // while a price of 501 leaves all 500 and raises the notice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // Clears the AK47 key the first case bought, which would otherwise make the second case start
    // with the gun owned.
    prefs().DeleteAll();
    prefs().SetInt("TotalCash", c.cash);
    startMenu();
    store().buyFromLocal(c.price, "ak47");
    frames(1);
    EXPECT_EQ(prefs().GetInt("TotalCash"), c.bought ? c.cash - c.price : c.cash);
    EXPECT_EQ(prefs().GetInt("AK47"), c.bought ? 1 : 0);
    EXPECT_EQ(text("/Panels/Store/Cash"), std::to_string(prefs().GetInt("TotalCash")));
    EXPECT_EQ(active("/Panels/Store/Notice"), !c.bought);
    EXPECT_EQ(active(gun("AK47", "Buy")), !c.bought);
    advance(2.05);
    EXPECT_FALSE(active("/Panels/Store/Notice"));
  }
}

TEST_F(MenuTest, ABuyButtonSellsAtThePriceItWasBoundWith) {
  prefs().SetInt("TotalCash", 1000);
  startMenu();
  store().totalPurchaseables[1].LocalValue = 1;  // a later change does not reach the binding
  at(gun("AK47", "Buy"))->getComponent<Button>()->Click();
  // The bound price is 300, so 1000 becomes 700; reading the changed value at the click would have
  // left 999.
  EXPECT_EQ(prefs().GetInt("TotalCash"), 700);
  EXPECT_EQ(prefs().GetInt("AK47"), 1);
}

TEST_F(MenuTest, TheShotgunShowsLetsGoAndThePacksHideTheirTaggedObjects) {
  prefs().SetInt("TotalCash", 2000);
  startMenu();
  store().buyFromLocal(200, "shotgun");
  EXPECT_FALSE(active(gun("Shotgun", "Buy")));
  EXPECT_FALSE(active(gun("Shotgun", "Video")));
  EXPECT_TRUE(active("/Panels/Store/LetsGo"));
  store().buyFromLocal(900, "unlock_guns");
  EXPECT_EQ(prefs().GetInt("UnlockAllGuns"), 1);
  EXPECT_FALSE(active(gun("UnlockAll", "Badge")));
  // The pack records only its own key and does not write the keys of the single guns.
  EXPECT_EQ(prefs().GetInt("AK47"), 0);
  // 2000 less 200 for the shotgun and 900 for the pack.
  EXPECT_EQ(prefs().GetInt("TotalCash"), 900);
  // An owned pack is not offered again at the next start.
  store().buyFromLocal(150, "grenades");
  startMenu();
  EXPECT_FALSE(active(gun("Grenades", "Badge")));
  EXPECT_FALSE(active(gun("UnlockAll", "Badge")));
  EXPECT_TRUE(active(gun("AK47", "Badge")));
}

TEST_F(MenuTest, AnItemTheStoreDoesNotStockIsReportedAtStartAndNeverSold) {
  prefs().SetInt("TotalCash", 100);
  logged("");
  startMenu({.unknownCard = true});
  EXPECT_EQ(logged("\"laser\"").size(), 1u);
  at("/Panels/Store/GunStore/Laser/Buy")->getComponent<Button>()->Click();
  // A refused item costs nothing, and the notice below stays hidden because that is for a price
  // that is too high.
  EXPECT_EQ(prefs().GetInt("TotalCash"), 100);
  EXPECT_EQ(logged("purchase of \"laser\" refused").size(), 1u);
  EXPECT_FALSE(active("/Panels/Store/Notice"));
}

TEST_F(MenuTest, AGrantWritesTheKeyAndHidesTheTaggedObjectButNotTheBuyButton) {
  startMenu();
  const int cash = prefs().GetInt("TotalCash");
  store().ak47();
  EXPECT_EQ(prefs().GetInt("AK47"), 1);
  EXPECT_FALSE(active(gun("AK47", "Badge")));
  // The Buy button follows the key only at the next start, which the end of this test checks.
  EXPECT_TRUE(active(gun("AK47", "Buy")));
  EXPECT_EQ(prefs().GetInt("TotalCash"), cash);
  // Nothing carries the tag any more: the key is still written.
  store().ak47();
  EXPECT_EQ(prefs().GetInt("AK47"), 1);
  startMenu();
  EXPECT_FALSE(active(gun("AK47", "Buy")));
}

}  // namespace
}  // namespace pd::test
