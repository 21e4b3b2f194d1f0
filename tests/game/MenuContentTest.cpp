// The shipped menu scene: every panel the controller names, the 25 level buttons with their locks, a store
// that sells only what it stocks at prices a full play-through can pay, and the video buttons wired up.
#include "MenuFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/UIManager.h"
#include "game/mission/GameData.h"
#include "game/store/StoreUIManager.h"
#include "game/store/VireoRewardedVideoCalling.h"

#include <fstream>
#include <set>
#include <sstream>

namespace pd::test {
namespace {

void loadShippedMenu(Engine& engine) {
  std::ifstream file(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/menu.json");
  std::stringstream bytes;
  bytes << file.rdbuf();
  for (auto& e : engine.scenes().loadText(bytes.str(), "Menu", 1)) ADD_FAILURE() << e.describe();
}

TEST_F(MenuTest, TheShippedMenuHoldsEveryPanelLevelAndCardTheControllersNeed) {
  loadShippedMenu(engine);
  frames(2);

  std::set<std::string> panels;
  for (auto& p : menu().Menues) panels.insert(p->object().name());
  EXPECT_EQ(panels, (std::set<std::string>{"MainMenu", "ExitMenu", "Settings", "Missions", "LevelSelection",
                                           "Mission1LevelSelection", "Mission2LevelSelection",
                                           "Mission3LevelSelection", "Store"}));
  EXPECT_EQ(menu().LevelButtons.size(), 25u);
  EXPECT_EQ(menu().lockButtons.size(), 24u);
  for (auto& lock : menu().lockButtons) EXPECT_TRUE(lock) << "a lock overlay is missing";

  // The store: known items only; one won level pays for the shotgun; the rewards buy everything.
  const auto& levels = GameData::Instance()->getSelectedMission(0).Levels;
  int rewards = 0;
  for (const Level& l : levels) rewards += l.getReward();
  int prices = 0;
  std::set<std::string> items;
  for (const Purchaseables& card : store().totalPurchaseables) {
    EXPECT_TRUE(StoreUIManager::knownItem(card.ProductID)) << card.ProductID;
    EXPECT_TRUE(card.buyLocalBtn && card.nameTxt && card.localPriceTxt) << card.ProductID;
    items.insert(card.ProductID);
    prices += card.LocalValue;
    if (card.ProductID == "shotgun") {
      EXPECT_LE(card.LocalValue, 15 + levels[0].getReward());
    }
  }
  EXPECT_EQ(items.size(), 7u);
  EXPECT_LE(prices, 15 + rewards);
  EXPECT_EQ(store().BuyBtns.size(), 5u);
  EXPECT_EQ(store().RewardedBtns.size(), 5u);
  // gun2 is the MP5's buy button, hidden from the first start because the MP5 is owned.
  for (int k : {1, 3, 4, 5, 6, 7})
    EXPECT_NE(engine.world().findWithTag("gun" + std::to_string(k)), nullptr) << "gun" << k;

  EXPECT_TRUE(videos().mStoreUIManager && videos().mUimanager);
  EXPECT_EQ(videos().rewardBtn.size(), 5u);
  EXPECT_EQ(&videos().object(), engine.world().findByName("AdsController"));
}

// Every button a panel shows must be reachable by a finger: nothing drawn over it may take the touch first.
TEST_F(MenuTest, EveryButtonOfEveryShippedPanelTakesATapAtItsCentre) {
  Input::setScreenSize({1280, 720});
  UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>());
  prefs().SetInt("productPurchased", 1);  // no interstitial over the level choice
  loadShippedMenu(engine);
  frames(2);
  auto check = [&](const std::string& shown) {
    frames(70);  // faded in
    ui.layout();
    int reachable = 0;
    for (const UiSystem::Node& n : ui.nodes()) {
      auto* b = n.object->getComponent<Button>();
      if (!b || !n.interactable || n.alpha < 0.5f) continue;
      const glm::vec2 centre{n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
      EXPECT_EQ(ui.handlerAt(centre), b) << shown << ": " << n.object->name() << " under "
                                         << (ui.hitTest(centre) ? ui.hitTest(centre)->name() : "nothing");
      ++reachable;
    }
    EXPECT_GT(reachable, 1) << shown;
  };
  for (auto& p : menu().Menues) {
    menu().OpenMenu(p->object().name());
    check(p->object().name());
  }
  menu().OpenMenu("Store");
  store().OpenSubmenu("ItemStore");
  check("ItemStore");
}

// Feedback a player gets in the shipped menu: one click for every tap, whatever else the button does; a
// flash and the reward sound for a purchase and neither for a refused one; a ring on the level tapped.
TEST_F(MenuTest, EveryTapClicksOnceAndAPurchaseFlashesItsCard) {
  const std::string card = "/Canvas/Menues/Store/GunStore/AK47";
  struct Case {
    int cash;
    bool bought;
  } cases[] = {{5000, true}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    prefs().DeleteAll();
    prefs().SetInt("TotalCash", c.cash);
    loadShippedMenu(engine);
    frames(2);
    audio.clearPlayedLog();
    at("/Canvas/Menues/MainMenu/StoreBtn")->getComponent<Button>()->Click();  // its operation clicks too
    frames(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"oneshot click"});
    audio.clearPlayedLog();
    at(card + "/BuyBtn")->getComponent<Button>()->Click();
    frames(1);
    auto got = sounds();
    EXPECT_EQ(std::count(got.begin(), got.end(), "oneshot click"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "oneshot reward"), c.bought ? 1 : 0);
    EXPECT_EQ(active(card + "/Flash"), c.bought);
    advanceReal(0.6);
    frames(1);
    EXPECT_FALSE(active(card + "/Flash"));
  }
}

// The ring marks the level a player goes on with, then the one tapped; the brief's coin shows only with a reward.
TEST_F(MenuTest, TheNextAndTheTappedLevelWearTheSelectionRing) {
  prefs().SetInt("TotalLevels", 3);
  prefs().SetInt("SelectedLevel", 1);
  loadShippedMenu(engine);
  frames(2);
  const std::string grid = "/Canvas/Menues/LevelSelection/LevelParent/Level";
  const std::string coin = "/Canvas/Menues/LevelSelection/Info/RewardIcon";
  EXPECT_FALSE(active(coin));
  for (int ringed : {1, 6, 3}) {
    if (ringed != 1) menu().SelectLevel(ringed);
    for (int i = 0; i < 25; ++i)
      EXPECT_EQ(active(grid + std::to_string(i + 1) + "/Selected"), i == ringed) << ringed << " " << i;
  }
  advance(3);
  EXPECT_TRUE(active(coin));
}

TEST_F(MenuTest, AVideoButtonWithNoVideoToPlaySaysSoForAMoment) {
  prefs().SetInt("productPurchased", 1);  // every video off
  loadShippedMenu(engine);
  frames(2);
  at("/Canvas/Menues/LevelSelection/Info/UnlockVideoBtn")->getComponent<Button>()->Click();
  frames(1);
  EXPECT_TRUE(active("/Canvas/NoVideoNotice"));
  advance(2.6);
  EXPECT_FALSE(active("/Canvas/NoVideoNotice"));
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 1);
}

// The settings' switches read as the saved state from the start: the icon and a dimmed button while off.
TEST_F(MenuTest, TheSoundSwitchShowsTheSavedStateAndDimsWhileOff) {
  prefs().SetInt("IsSoundOn", 1);  // 1 is off
  loadShippedMenu(engine);
  frames(2);
  const std::string button = "/Canvas/Menues/Settings/Window/SoundBtn";
  auto face = [&] { return at(button)->getComponent<UiImage>()->color; };
  EXPECT_EQ(at(button + "/Icon")->getComponent<UiImage>()->sprite, "ui/sound_off");
  const glm::vec4 off = face();
  at(button)->getComponent<Button>()->Click();
  EXPECT_EQ(at(button + "/Icon")->getComponent<UiImage>()->sprite, "ui/sound_on");
  EXPECT_GT(face().b, off.b * 2);
  at(button)->getComponent<Button>()->Click();
  EXPECT_EQ(face(), off);
}

// A keyboard or gamepad player's first key on the exit prompt lands on the harmless choice.
TEST_F(MenuTest, TheExitPromptsFocusStartsOnStay) {
  Input::setScreenSize({1280, 720});
  UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>());
  loadShippedMenu(engine);
  frames(2);
  menu().OpenMenu("ExitMenu");
  frames(70);  // faded in
  ui.layout();
  auto* focus = at("/Canvas/Focus")->getComponent<FocusNavigator>();
  focus->Move("Down");
  frames(1);
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->name(), "StayBtn");
}

}  // namespace
}  // namespace pd::test
