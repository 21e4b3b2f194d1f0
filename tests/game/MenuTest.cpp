#include "MenuFixture.h"

#include "engine/os/OS.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "game/frontend/UIManager.h"
#include "game/mission/GameplayController.h"
#include "game/store/StoreUIManager.h"

namespace pd::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

TEST_F(MenuTest, PanelsFadeInAtTheirSpeedAndTakeInputOnlyTheFrameAfterFullOpacity) {
  startMenu();
  // The menu fades at 2 opacity units per second, the store's sub-panels at 5; one frame is 1/60 s.
  struct Case {
    const char* path;
    float speed;
  } cases[] = {{"/Panels/MainMenu", 2}, {"/Panels/Store/GunStore", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (std::string(c.path) == "/Panels/Store/GunStore") {
      store().OpenSubmenu("ItemStore");
      store().OpenSubmenu("GunStore");
    }
    const float start = opacity(c.path);
    int f = 0;
    while (opacity(c.path) < 1.0f && f < 100) {
      frames(1);
      ++f;
      EXPECT_FALSE(takesInput(c.path)) << "frame " << f;  // never while it fades, nor on the frame it ends
    }
    EXPECT_NEAR(static_cast<float>(f) / 60.0f, (1.0f - start) / c.speed, 1.5f / 60.0f);
    frames(1);
    EXPECT_TRUE(takesInput(c.path));
  }
  // Every other panel is see-through and deaf.
  EXPECT_EQ(opacity("/Panels/Settings"), 0.0f);
  EXPECT_FALSE(takesInput("/Panels/Store"));
}

TEST_F(MenuTest, BackWalksThePanelGraph) {
  startMenu();
  struct Step {
    const char* from;
    const char* to;
  } steps[] = {{"MainMenu", "ExitMenu"}, {"ExitMenu", "MainMenu"},  {"Settings", "MainMenu"},
               {"Missions", "MainMenu"}, {"Mission2LevelSelection", "MainMenu"}, {"Store", "MainMenu"}};
  for (const Step& s : steps) {
    menu().OpenMenu(s.from);
    menu().Back();
    EXPECT_EQ(menu().currentMenu, s.to) << "from " << s.from;
  }
  // From the level choice an interstitial preload is asked for.
  menu().OpenMenu("LevelSelection");
  adMessages().clear();
  menu().Back();
  EXPECT_EQ(menu().currentMenu, "MainMenu");
  EXPECT_THAT(adMessages(), Contains("AdsController.LoadAd"));
  // A name outside the graph: nothing happens.
  menu().currentMenu = "Nowhere";
  menu().Back();
  EXPECT_EQ(menu().currentMenu, "Nowhere");
}

TEST_F(MenuTest, BackInTheStoreStepsToTheGunCardsFirstWithoutAClick) {
  startMenu();
  menu().OpenMenu("Store");
  store().OpenSubmenu("ItemStore");
  audio.clearPlayedLog();
  menu().Back();
  frames(1);
  EXPECT_EQ(menu().currentMenu, "Store");
  EXPECT_EQ(store().currentSubmenu, "GunStore");
  EXPECT_THAT(sounds(), Not(Contains("oneshot click")));
  menu().Back();
  frames(1);
  EXPECT_EQ(menu().currentMenu, "MainMenu");
  EXPECT_THAT(sounds(), Contains("oneshot click"));
}

TEST_F(MenuTest, BackOnTheStoreWithoutAStoreControllerGoesHome) {
  startMenu({.withStore = false});
  menu().OpenMenu("Store");
  menu().Back();
  EXPECT_EQ(menu().currentMenu, "MainMenu");
}

TEST_F(MenuTest, AnUnknownPanelNameHidesEveryPanelAndKeepsTheCurrentOne) {
  startMenu();
  menu().OpenMenu("Nowhere");
  EXPECT_EQ(menu().currentMenu, "MainMenu");
  EXPECT_EQ(opacity("/Panels/Store"), 0.0f);
  // The main menu's fade was still running, so it comes back.
  frames(40);
  EXPECT_TRUE(takesInput("/Panels/MainMenu"));
}

TEST_F(MenuTest, ComingBackFromAWonLevelCoversTheMenuRequestsAnAdThenLandsOnMissions) {
  GameplayController::next = true;
  startMenu();
  EXPECT_TRUE(active("/Cover"));
  EXPECT_EQ(opacity("/Panels/MainMenu"), 0.0f);
  // While the cover is up the level choice opens without an interstitial.
  adMessages().clear();
  logged("");
  menu().OpenMenu("LevelSelection");
  EXPECT_THAT(adMessages(), IsEmpty());
  EXPECT_THAT(logged("SA Lets play"), IsEmpty());
  advance(5.9);
  EXPECT_TRUE(active("/Cover"));
  EXPECT_THAT(adMessages(), IsEmpty());
  advance(0.15);
  EXPECT_THAT(adMessages(), ElementsAre("AdsController.ShowAdNonFB"));
  EXPECT_EQ(logged("analytics: SA Loading After Gameplay Next Btn").size(), 1u);
  EXPECT_TRUE(active("/Cover"));
  advance(1.0);
  EXPECT_FALSE(active("/Cover"));
  EXPECT_EQ(menu().currentMenu, "Missions");
  EXPECT_FALSE(GameplayController::next);
  // Now the level choice asks for its interstitial.
  adMessages().clear();
  menu().OpenMenu("LevelSelection");
  EXPECT_THAT(adMessages(), ElementsAre("AdsController.ShowAd"));
  EXPECT_EQ(logged("analytics: SA Lets play").size(), 1u);
}

TEST_F(MenuTest, AFreshStartOpensHomeWithMusicAndTheMissionTexts) {
  startMenu();
  EXPECT_EQ(menu().currentMenu, "MainMenu");
  EXPECT_FALSE(active("/Cover"));
  EXPECT_EQ(text("/Panels/Missions/Title"), "Desert Storm");
  EXPECT_EQ(text("/Panels/Missions/Description"), "Take the city back");
  EXPECT_THAT(sounds(), Contains("play music_menu"));
  EXPECT_THAT(adMessages(), Contains("AdsController.LoadAd"));
}

TEST_F(MenuTest, LockOverlaysAndTintsFollowTheProgressKeys) {
  using B = std::vector<bool>;
  // What the grid shows: the overlays of levels 1 to 4, and which of the buttons of levels 0 to 4 are white.
  struct Grid {
    B locks, white;
  };
  auto readGrid = [this] {
    Grid g;
    for (int i = 1; i < 5; ++i) g.locks.push_back(at("/Panels/LevelSelection/Grid/L" + std::to_string(i) + "/Lock")->activeSelf());
    for (auto& b : menu().LevelButtons) g.white.push_back(b->object().getComponent<UiImage>()->color == glm::vec4(1));
    return g;
  };
  // Fresh store: the keys are created, no overlay is hidden, only level 0 is white.
  startMenu();
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 1);
  EXPECT_EQ(prefs().GetInt("SelectedLevel"), 0);
  EXPECT_FALSE(prefs().HasKey("unLockLevels"));
  EXPECT_EQ(menu().LevelButtons.size(), 5u);  // six children, the last one no level button
  Grid g = readGrid();
  EXPECT_EQ(g.locks, (B{true, true, true, true}));
  EXPECT_EQ(g.white, (B{true, false, false, false, false}));
  // Three open levels: overlays 0 and 1 hidden, buttons 0 to 2 white.
  prefs().SetInt("TotalLevels", 3);
  prefs().SetInt("unLockLevels", 4);
  startMenu();
  g = readGrid();
  EXPECT_EQ(g.locks, (B{false, false, true, true}));
  EXPECT_EQ(g.white, (B{true, true, true, false, false}));
  // The level video at the end of the list: no cap, every overlay gone, every button white.
  prefs().SetInt("TotalLevels", 5);
  prefs().SetInt("unLockLevels", 6);
  startMenu();
  menu().rewardedVideo();
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 6);
  EXPECT_EQ(prefs().GetInt("unLockLevels"), 7);
  g = readGrid();
  EXPECT_EQ(g.locks, (B{false, false, false, false}));
  EXPECT_EQ(g.white, (B{true, true, true, true, true}));
}

TEST_F(MenuTest, ALockedLevelIsRefusedWithATypedMessageAndNothingSaved) {
  startMenu();
  menu().typingSpeed = 0.05f;
  logged("");
  menu().SelectLevel(1);
  EXPECT_EQ(logged("analytics: Level Start No2").size(), 1u);
  advance(0.2);
  const std::string partial = text("/Panels/LevelSelection/Description");
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), std::string("You have to complete the previous level").size());
  advance(3);
  EXPECT_EQ(text("/Panels/LevelSelection/Description"), "You have to complete the previous level");
  EXPECT_EQ(text("/Panels/LevelSelection/LevelTxt"), "Level: 2");
  EXPECT_EQ(text("/Panels/LevelSelection/RewardTxt"), "200");
  EXPECT_FALSE(active("/Panels/LevelSelection/GameStart"));
  EXPECT_EQ(prefs().GetInt("SelectedLevel"), 0);
  EXPECT_EQ(activeScene(), 1);
  // A number past the catalogue is as closed as a locked level.
  prefs().SetInt("TotalLevels", 9);
  menu().SelectLevel(7);
  advance(3);
  EXPECT_EQ(text("/Panels/LevelSelection/Description"), "You have to complete the previous level");
  EXPECT_EQ(activeScene(), 1);
}

TEST_F(MenuTest, AnOpenLevelIsSavedLoggedAndTheIntroLoadsHalfASecondLater) {
  prefs().SetInt("TotalLevels", 2);
  prefs().SetInt("SelectedLevel", 0);
  startMenu();
  logged("");
  menu().SelectLevel(1);
  EXPECT_EQ(prefs().GetInt("SelectedLevel"), 1);
  EXPECT_EQ(logged("analytics: Level Start No2").size(), 1u);
  advance(0.45);
  EXPECT_EQ(activeScene(), 1);
  EXPECT_TRUE(text("/Panels/LevelSelection/Description").starts_with("C"));  // typing has begun
  advance(0.1);
  EXPECT_EQ(activeScene(), 2);
}

TEST_F(MenuTest, TheOutsidePagesOpenTheirAddressesFromTheSettings) {
  auto loaded = Settings::parse(R"({"app": {"packageIdentifier": "com.example.drop"},
      "pages": {"moreGames": "https://store.example/developer?id=Us", "appDetails": "https://store.example/details?id=",
                "privacy": "https://example.com/privacy"}})", std::nullopt, {});
  ASSERT_TRUE(loaded.ok());
  Settings::instance() = std::move(loaded.settings);
  OS::takeRecord();  // what earlier tests asked of the device
  startMenu();
  for (const char* type : {"Share", "MoreGames", "Rateus", "Privacy", "rateus", ""}) menu().OnButtonClick(type);
  const OsRecord record = OS::takeRecord();
  const std::vector<std::string> opened(record.openedUrls().begin(), record.openedUrls().end());
  EXPECT_THAT(opened, ElementsAre("https://store.example/developer?id=Us",
                                  "https://store.example/details?id=com.example.drop", "https://example.com/privacy"));
  Settings::instance() = Settings();
}

TEST_F(MenuTest, TheClassicButtonStaysOnTheMenuWhileThereIsNoClassicScene) {
  startMenu();
  logged("");
  menu().PlayClassic();
  frames(2);
  EXPECT_EQ(activeScene(), 1);
  EXPECT_EQ(logged("no scene named \"Classic\"").size(), 1u);
}

}  // namespace
}  // namespace pd::test
