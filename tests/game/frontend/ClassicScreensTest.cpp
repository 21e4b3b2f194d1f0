// The classic front end, driven through the real scene content/scenes/classic.json so the bindings the
// player taps are tested with the screens' behaviour.
#include "../GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/legacy/LevelSlectionManager.h"
#include "game/frontend/legacy/PlayerSelectionManger.h"
#include "game/frontend/legacy/StartPanel.h"
#include "game/frontend/legacy/WeaponSelection.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

const std::string C = "/Canvas";
const std::string kRow = C + "/WeaponSelection/Row";

// The classic screens keep some state in statics that outlive a scene and so a whole test, so the
// fixture puts them back to first-visit values before each test. Without this, a test that leaves
// StartPanel::first false would make the next one start on the level grid.
class ClassicTest : public GameTest {
 protected:
  ClassicTest() {
    StartPanel::first = true;
    PlayerSelectionManger::playerNum = 0;
    LevelSlectionManager::indexLevel = 0;
  }

  /// Loads the classic scene (with `extra` objects beside it) and runs its first frames.
  void open(const nlohmann::json& extra = nlohmann::json::array()) {
    // The path is built from the source directory, so the test doesn't depend on where it is run
    // from.
    std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/classic.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : extra) scene["objects"].push_back(o);
    loadScene(scene);
    frames(2);
  }
  /// Taps the button at `path` (through its authored bindings) and lets a frame pass.
  void tap(const std::string& path) {
    // A missing object and an object without a Button both end up as null, so the one assertion
    // below covers both and names the path. A failed ASSERT leaves only this helper; the calling
    // test runs on, and later failures may be its consequences.
    Button* b = at(path) ? at(path)->getComponent<Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    // Only the interactable flag is checked, not whether the page is visible. A test that depends
    // on an open page asserts that itself.
    ASSERT_TRUE(b->interactable) << path;
    b->Click();
    frames(1);
  }
  int coins() { return prefs().GetInt("highScoreCoin"); }
  // Dereferences without a check, so open() must have loaded the scene first.
  WeaponSelection& carousel() { return *at(C + "/WeaponSelection")->getComponent<WeaponSelection>(); }
  std::string clip() { return at(kRow)->getComponent<Animator>()->currentState; }
  void toGuns() {
    tap(C + "/StartPanel/StartBtn");
    tap(C + "/CharacterSelection/Next");
  }
};

TEST_F(ClassicTest, EveryStartRefillsTheBalanceAndTheSoldierShopSellsOnlyAboveItsPrice) {
  // An odd amount tells a refill from a top-up: the balance must become 5000, not 5123.
  prefs().SetInt("highScoreCoin", 123);
  open();
  EXPECT_EQ(coins(), 5000);
  EXPECT_EQ(text(C + "/CoinBadge/Coins"), "5000");
  tap(C + "/StartPanel/StartBtn");
  auto& shop = *at(C + "/CharacterSelection")->getComponent<PlayerSelectionManger>();

  // The second soldier needs more than the 5000 every visit starts with.
  shop.BuyButtonP2();
  // The second soldier costs 5000, as the next test shows when 9000 falls to 4000. A balance equal
  // to the price is therefore refused.
  EXPECT_EQ(coins(), 5000);
  EXPECT_FALSE(prefs().HasKey("unlockPlayerNum"));

  // The two balances sit on either side of the first soldier's limit. With a price of 2000, a
  // balance of 2000 is refused and 2001 is sold, leaving 1.
  struct Case {
    int balance;
    bool sold;
  } cases[] = {{2000, false}, {2001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // Each case starts with no soldier bought and the buy button showing, so the result comes from
    // its own balance and not from the case before.
    prefs().DeleteKey("unlockPlayerNum");
    at(C + "/CharacterSelection/Info1/Card/Buy1")->setActive(true);
    prefs().SetInt("highScoreCoin", c.balance);
    shop.BuyButtonP1();
    EXPECT_EQ(prefs().GetInt("unlockPlayerNum"), c.sold ? 1 : 0);
    EXPECT_EQ(coins(), c.sold ? c.balance - 2000 : c.balance);
    EXPECT_EQ(active(C + "/CharacterSelection/Info1/Card/Buy1"), !c.sold);
  }
  // The last case leaves 2001 - 2000 = 1, and the badge has to follow the purchase as well as the
  // stored balance.
  EXPECT_EQ(text(C + "/CoinBadge/Coins"), "1");
}

TEST_F(ClassicTest, APurchaseNeverLowersThePlayersBought) {
  open();
  tap(C + "/StartPanel/StartBtn");
  auto& shop = *at(C + "/CharacterSelection")->getComponent<PlayerSelectionManger>();
  // Set after open(), because opening the scene puts the balance back to 5000.
  prefs().SetInt("highScoreCoin", 9000);
  shop.BuyButtonP2();
  // The key holds the highest soldier bought, not a count of purchases: 2 stands for both soldiers
  // after a single sale.
  EXPECT_EQ(prefs().GetInt("unlockPlayerNum"), 2);
  EXPECT_EQ(coins(), 4000);
  // The second soldier covers the first: its buy button goes too, and a stray buy costs nothing.
  EXPECT_FALSE(active(C + "/CharacterSelection/Info1/Card/Buy1"));
  shop.BuyButtonP1();
  // Buying the first soldier now must not write 1 over the 2, which would take the second soldier
  // away again.
  EXPECT_EQ(prefs().GetInt("unlockPlayerNum"), 2);
  EXPECT_EQ(coins(), 4000);

  // A later visit opens the shop with both soldiers owned.
  open();
  tap(C + "/StartPanel/StartBtn");
  EXPECT_FALSE(active(C + "/CharacterSelection/Info1/Card/Buy1"));
  EXPECT_FALSE(active(C + "/CharacterSelection/Info2/Card/Buy2"));
  // This reads the label's own flag, so the result doesn't depend on which soldier's card is on
  // view.
  EXPECT_TRUE(at(C + "/CharacterSelection/Info2/Card/Owned")->activeSelf());
}

TEST_F(ClassicTest, ChoosingASoldierShowsItsModelAndCardAlone) {
  open();
  tap(C + "/StartPanel/StartBtn");
  EXPECT_TRUE(active("/Palyers/Soldier1"));
  EXPECT_FALSE(active("/Palyers/Soldier2"));
  sounds();
  tap(C + "/CharacterSelection/Pick2");
  // The chosen soldier is counted from 0, so Pick2 gives 1, while unlockPlayerNum counts the
  // bought soldiers from 1.
  EXPECT_EQ(PlayerSelectionManger::playerNum, 1);
  EXPECT_FALSE(active("/Palyers/Soldier1"));
  EXPECT_TRUE(active("/Palyers/Soldier2"));
  EXPECT_FALSE(active(C + "/CharacterSelection/Info1"));
  EXPECT_TRUE(active(C + "/CharacterSelection/Info2"));
  EXPECT_THAT(sounds(), ::testing::Contains("oneshot click"));

  // With sound effects switched off the buttons stay silent.
  prefs().SetInt("IsSoundOn", 1);
  audio.clearPlayedLog();
  tap(C + "/CharacterSelection/Pick1");
  EXPECT_TRUE(sounds().empty());
}

TEST_F(ClassicTest, TheGunShopSellsEachGunOnceAndSwapsItsOwnButtons) {
  open();
  toGuns();
  const std::string g0 = kRow + "/Gun0", g1 = kRow + "/Gun1";
  // With no gun owned there is no way on to the levels; the first purchase below brings this
  // button up.
  EXPECT_FALSE(active(C + "/GunsPanel/Next"));
  // One coin below the price of 500. Guns compare differently from soldiers: a balance equal to
  // the price buys a gun but not a soldier.
  prefs().SetInt("highScoreCoin", 499);
  tap(g0 + "/Buy1");
  EXPECT_EQ(coins(), 499);
  EXPECT_FALSE(prefs().HasKey("Gun1Bought"));

  prefs().SetInt("highScoreCoin", 500);  // exactly the price is enough
  tap(g0 + "/Buy1");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(prefs().GetInt("Gun1Bought"), 1);
  EXPECT_FALSE(active(g0 + "/Lock1"));
  EXPECT_TRUE(active(C + "/GunsPanel/Next"));
  EXPECT_FALSE(active(g0 + "/Buy1"));
  EXPECT_TRUE(active(g0 + "/Select1"));
  EXPECT_EQ(text(C + "/CoinBadge/Coins"), "0");
  // Gun 2 keeps its lock and its buy button; buying gun 1 again costs nothing.
  EXPECT_EQ(at(g1 + "/Buy2")->activeSelf(), true);
  // activeSelf reads each button's own flag, so these checks hold whether or not the carousel is
  // showing the second card.
  EXPECT_EQ(at(g1 + "/Select2")->activeSelf(), false);
  EXPECT_EQ(at(g1 + "/Lock2")->activeSelf(), true);
  prefs().SetInt("highScoreCoin", 700);
  // The message goes straight to the shop, past the buy button that is hidden by now, so the shop
  // itself must refuse to charge twice.
  at(C + "/GunsPanel")->sendMessage("gunBuyButton", Arg(1));
  EXPECT_EQ(coins(), 700);

  // Only guns 1 and 2 are for sale, so the numbers just outside that range must leave the balance
  // alone.
  for (int other : {0, 3}) at(C + "/GunsPanel")->sendMessage("gunBuyButton", Arg(other));
  EXPECT_EQ(coins(), 700);
  // The second gun costs 1000, and again 999 is one coin short while the exact price leaves 0.
  prefs().SetInt("highScoreCoin", 999);
  at(C + "/GunsPanel")->sendMessage("gunBuyButton", Arg(2));
  EXPECT_FALSE(prefs().HasKey("Gun2Bought"));
  prefs().SetInt("highScoreCoin", 1000);
  at(C + "/GunsPanel")->sendMessage("gunBuyButton", Arg(2));
  EXPECT_EQ(prefs().GetInt("Gun2Bought"), 1);
  EXPECT_EQ(coins(), 0);
}

TEST_F(ClassicTest, AtStartEachBoughtGunSwapsItsOwnBuyAndSelectButtons) {
  // Every case owns at least one gun, which is why the Next button is expected in all of them. The
  // case with only the second gun catches a shop that swaps the first gun's buttons for it.
  struct Case {
    bool gun1, gun2;
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gun1 << c.gun2);
    // Clearing comes first so that a gun from the previous case doesn't carry over, and the new
    // flags are stored before open() because the shop is expected to pick them up at its start.
    prefs().DeleteAll();
    if (c.gun1) prefs().SetInt("Gun1Bought", 1);
    if (c.gun2) prefs().SetInt("Gun2Bought", 1);
    open();
    toGuns();
    frames(1);
    const bool bought[] = {c.gun1, c.gun2};
    for (int g = 0; g < 2; ++g) {
      // Cards are counted from 0 and their controls from 1: g = 1 checks Gun1/Buy2, Gun1/Select2
      // and Gun1/Lock2.
      const std::string card = kRow + "/Gun" + std::to_string(g), n = std::to_string(g + 1);
      EXPECT_EQ(at(card + "/Buy" + n)->activeSelf(), !bought[g]) << n;
      EXPECT_EQ(at(card + "/Select" + n)->activeSelf(), bought[g]) << n;
      EXPECT_EQ(at(card + "/Lock" + n)->activeSelf(), !bought[g]) << n;
    }
    // The third gun can be selected from the start, whatever has been bought.
    EXPECT_TRUE(at(kRow + "/Gun2/Select3")->activeSelf());
    EXPECT_TRUE(active(C + "/GunsPanel/Next"));
  }
}

TEST_F(ClassicTest, TheCarouselPlaysItsNamedClipsAndStaysWithinItsThreePlaces) {
  open();
  toGuns();
  // The names cross over. `down` is the Following button, which raises the place and plays the
  // "up" clips; `up` is the Prev button, which lowers the place and plays the "down" clips.
  const std::string up = C + "/WeaponSelection/Prev", down = C + "/WeaponSelection/Following";
  EXPECT_FALSE(interactable(up));
  EXPECT_TRUE(interactable(down));
  // Called directly because Prev is disabled here and tap() would fail on it; the method has to
  // keep the limit without the button's help.
  carousel().DownMoveButton();  // nothing below place 0
  EXPECT_EQ(carousel().counterTodo, 0);
  EXPECT_EQ(clip(), "rest");

  tap(down);
  EXPECT_EQ(carousel().counterTodo, 1);
  EXPECT_EQ(clip(), "up");
  advance(0.5);
  // Place n rests at x = -600 * n, so the three places lie at 0, -600 and -1200. Half a second is
  // enough for a clip to reach its end.
  EXPECT_FLOAT_EQ(at(kRow)->getComponent<UiRect>()->anchoredPosition.x, -600);
  EXPECT_FALSE(active(kRow + "/Gun0"));
  EXPECT_TRUE(active(kRow + "/Gun1"));
  EXPECT_TRUE(interactable(up));

  tap(down);
  // The clip depends on the place being left as well as the direction: "up" runs from 0 to -600
  // and "up0-600" from -600 to -1200. Playing the wrong one would land the row on another place
  // than counterTodo says.
  EXPECT_EQ(clip(), "up0-600");
  EXPECT_EQ(carousel().counterTodo, 2);
  EXPECT_FALSE(interactable(down));
  EXPECT_TRUE(interactable(up));
  carousel().UpMoveButton();  // nothing past place 2
  EXPECT_EQ(carousel().counterTodo, 2);
  EXPECT_EQ(clip(), "up0-600");
  advance(0.5);
  EXPECT_FLOAT_EQ(at(kRow)->getComponent<UiRect>()->anchoredPosition.x, -1200);

  // Each clip ends where the place it moves to lies.
  tap(up);
  EXPECT_EQ(clip(), "down");
  advance(0.5);
  EXPECT_FLOAT_EQ(at(kRow)->getComponent<UiRect>()->anchoredPosition.x, -600);
  tap(up);
  EXPECT_EQ(clip(), "down0-n600");
  EXPECT_EQ(carousel().counterTodo, 0);
  advance(0.5);
  EXPECT_FLOAT_EQ(at(kRow)->getComponent<UiRect>()->anchoredPosition.x, 0);
  EXPECT_TRUE(active(kRow + "/Gun0"));

  // A place set from outside the row is brought back by the next move.
  carousel().counterTodo = 7;
  // The step is taken before the limit is applied: 7 - 1 = 6, cut to 2. Limiting first would give
  // 1.
  carousel().DownMoveButton();
  EXPECT_EQ(carousel().counterTodo, 2);
}

TEST_F(ClassicTest, TheGridHighlightsTheUnlockedLevelHalfASecondAfterOpeningAndLocksTheRest) {
  // An absent key counts as level 0 unlocked. The value 40 lies past the 15 levels, so nothing is
  // locked and no level in the grid can be lit, written as -1.
  struct Case {
    int unlockNum;  // -1: absent
    int lit;
  } cases[] = {{-1, 0}, {3, 3}, {40, -1}};
  const std::string grid = C + "/LevelSelection/Grid/Level";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlockNum);
    prefs().DeleteAll();
    if (c.unlockNum >= 0) prefs().SetInt("unlockNum", c.unlockNum);
    StartPanel::first = false;  // the grid opens with the panel
    open();
    ASSERT_TRUE(active(C + "/LevelSelection"));
    // The checks at 0.4 s and 0.6 s lie on either side of the half-second wait.
    advance(0.4);
    EXPECT_FALSE(active(grid + "0/Highlight"));
    advance(0.2);
    const int unlocked = std::max(c.unlockNum, 0);
    for (int i = 0; i < 15; ++i) {
      EXPECT_EQ(active(grid + std::to_string(i) + "/Highlight"), i == c.lit) << i;
      // With 3 unlocked, levels 0 to 3 are open and 4 to 14 keep their locks.
      EXPECT_EQ(active(grid + std::to_string(i) + "/Lock"), i > unlocked) << i;
    }
    // The index keeps the stored number as it is, so 40 stays 40 although the grid ends at 14.
    EXPECT_EQ(LevelSlectionManager::indexLevel, std::max(c.unlockNum, 0));
  }
}

TEST_F(ClassicTest, LeavingTheGridBeforeItsRefreshLightsTheLevelWhenItIsBack) {
  StartPanel::first = false;
  open();
  // Leaves with 0.2 s of the wait still to go. The refresh must not happen while the page is
  // closed, and the wait starts afresh on return: still dark after 0.3 s, lit after 0.6 s.
  advance(0.3);
  tap(C + "/LevelSelection/Back");
  advance(1);
  at(C)->sendMessage("NextOfWeaponSelection");
  frames(1);
  advance(0.3);
  EXPECT_FALSE(active(C + "/LevelSelection/Grid/Level0/Highlight"));
  advance(0.3);
  EXPECT_TRUE(active(C + "/LevelSelection/Grid/Level0/Highlight"));
}

TEST_F(ClassicTest, TappingALevelHighlightsItAloneEvenWhenLockedAndTakesItsCatalogueEntry) {
  // A catalogue of two levels, shorter than the grid.
  nlohmann::json catalogue = {
      {"name", "Catalogue"},
      {"components",
       {{{"type", "GameData"},
         {"fields",
          {{"Missions",
            {{{"name", "Valley"},
              {"Levels", {{{"objective", "Clear the street"}, {"reward", 100}, {"target", 2}},
                          {{"objective", "Hold the ridge"}, {"reward", 150}, {"target", 3}}}}}}}}}}}}};
  StartPanel::first = false;
  open(nlohmann::json::array({catalogue}));
  // Lets the timed refresh pass first, so that it can't light the unlocked level after a tap has
  // moved the highlight.
  advance(0.6);
  auto& grid = *at(C + "/LevelSelection")->getComponent<LevelSlectionManager>();
  sounds();
  // Levels count from 0, so this one takes the catalogue's second entry.
  tap(C + "/LevelSelection/Grid/Level1");
  EXPECT_EQ(grid._selectedLevel.getObjective(), "Hold the ridge");
  tap(C + "/LevelSelection/Grid/Level4");  // locked, and past the catalogue's end
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(active(C + "/LevelSelection/Grid/Level" + std::to_string(i) + "/Highlight"), i == 4) << i;
  EXPECT_TRUE(active(C + "/LevelSelection/Grid/Level4/Lock"));
  // Index 4 has no entry in a catalogue of two, so the highlight moves but the previously selected
  // level is kept.
  EXPECT_EQ(grid._selectedLevel.getObjective(), "Hold the ridge");
  EXPECT_THAT(sounds(), ::testing::Contains("oneshot click"));
}

TEST_F(ClassicTest, ThePlayButtonLeavesForTheMenuAndLaterStartsOpenTheLevelGrid) {
  open();
  EXPECT_FALSE(active(C + "/LevelSelection"));
  tap(C + "/StartPanel/StartBtn");
  tap(C + "/CharacterSelection/Next");
  // A gun has to be bought because the shop's Next button stays hidden until one is owned; the
  // 5000 from the start covers it.
  tap(kRow + "/Gun0/Buy1");
  tap(C + "/GunsPanel/Next");
  ASSERT_TRUE(active(C + "/LevelSelection"));
  tap(C + "/LevelSelection/Play");
  frames(1);
  EXPECT_FALSE(StartPanel::first);
  EXPECT_NE(at("/MenuRoot"), nullptr);
  // Two visits show that the flag stays cleared and isn't used up by the first one. The balance is
  // refilled even though the start page is skipped.
  for (int visit = 0; visit < 2; ++visit) {
    open();
    EXPECT_TRUE(active(C + "/LevelSelection"));
    EXPECT_EQ(coins(), 5000);
  }
}

TEST_F(ClassicTest, TheGunChoiceIsRecordedForGunsOneToThree) {
  open();
  toGuns();
  // The number becomes part of the key, so one outside 1 to 3 would leave a stray entry such as
  // "Gun-1".
  for (int n : {0, 4, -1}) at(C + "/GunsPanel")->sendMessage("SelectGunButton", Arg(n));
  for (const char* key : {"Gun0", "Gun4", "Gun-1"}) EXPECT_FALSE(prefs().HasKey(key));
  for (int n : {1, 2, 3}) at(C + "/GunsPanel")->sendMessage("SelectGunButton", Arg(n));
  // The choices add up: selecting gun 3 doesn't clear the marks of guns 1 and 2. Nothing in this
  // test buys a gun, so these keys are separate from the "Bought" ones.
  for (const char* key : {"Gun1", "Gun2", "Gun3"}) EXPECT_EQ(prefs().GetInt(key), 1) << key;
  EXPECT_EQ(logged("gun3 is selected").size(), 1u);
}

TEST_F(ClassicTest, TheWeaponOrArmourChoiceOpensItsPageAndOtherNumbersOnlyClick) {
  open();
  tap(C + "/StartPanel/LoadoutBtn");
  ASSERT_TRUE(active(C + "/WeaponOrArmour"));
  // A number that belongs to neither choice must leave the page open.
  at(C)->sendMessage("WeaponORArmourBtn", Arg(3));
  EXPECT_TRUE(active(C + "/WeaponOrArmour"));
  tap(C + "/WeaponOrArmour/Armour");
  EXPECT_TRUE(active("/ArmourModel"));
  EXPECT_TRUE(active(C + "/ArmourSelection"));
  EXPECT_FALSE(active(C + "/WeaponOrArmour"));
  tap(C + "/ArmourSelection/Back");
  tap(C + "/WeaponOrArmour/Weapons");
  EXPECT_TRUE(active(C + "/WeaponSelection"));
  EXPECT_TRUE(active(C + "/GunsPanel"));
  // The model stands outside the canvas, so it has to be hidden on its own when the weapons open.
  EXPECT_FALSE(active("/ArmourModel"));
}

TEST_F(ClassicTest, TheBackKeyDoesWhatThePageOnTopWouldDo) {
  open();
  toGuns();
  // Sends the message the back key's object handles, so no key press has to be simulated.
  auto back = [&] {
    at(C + "/BackKey")->sendMessage("Back");
    frames(1);
  };
  back();  // the carousel has no back control: the gun shop's under it is used
  EXPECT_TRUE(active(C + "/CharacterSelection"));
  EXPECT_FALSE(active(C + "/GunsPanel"));
  back();
  EXPECT_TRUE(active(C + "/StartPanel"));
  back();  // the start page's back leaves for the menu
  // Gives the change of scene one more frame after the one in back().
  frames(1);
  EXPECT_NE(at("/MenuRoot"), nullptr);
}

}  // namespace
}  // namespace pd::test
