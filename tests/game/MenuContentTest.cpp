// The shipped menu scene: every panel the controller names, the 25 level buttons with their locks, a store
// that sells only what it stocks at prices a full play-through can pay, and the video buttons wired up.
#include "MenuFixture.h"

#include "engine/ui/PanelGroup.h"
#include "game/frontend/UIManager.h"
#include "game/mission/GameData.h"
#include "game/store/StoreUIManager.h"
#include "game/store/VireoRewardedVideoCalling.h"

#include <fstream>
#include <set>
#include <sstream>

namespace pd::test {
namespace {

TEST_F(MenuTest, TheShippedMenuHoldsEveryPanelLevelAndCardTheControllersNeed) {
  std::ifstream file(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/menu.json");
  std::stringstream bytes;
  bytes << file.rdbuf();
  for (auto& e : engine.scenes().loadText(bytes.str(), "Menu", 1)) ADD_FAILURE() << e.describe();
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

}  // namespace
}  // namespace pd::test
