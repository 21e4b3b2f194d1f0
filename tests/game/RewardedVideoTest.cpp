/*
 * Checks how a watched video turns into a reward in the menu. A call such as mp5 or menuVideos
 * marks what is wanted, and the completion message grants everything marked and clears the marks.
 * Showing a video grants nothing by itself, so the tests send the completion themselves, after
 * startMenu has built the scene.
 */
#include "MenuFixture.h"

#include "game/store/VireoRewardedVideoCalling.h"

namespace pd::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Cards go by their object name, which can differ from the preference key: the card Sniper belongs
// to the key SniperRifle.
std::string videoBtn(const std::string& card) { return "/Panels/Store/GunStore/" + card + "/Video"; }

// What the facade sends when a network reports a video watched to the end.
void completed(SceneObject* ads) { ads->sendMessage("HandleShowResult"); }

// The cash goes from 15 to 115. The second completion finds no request left and must pay nothing.
TEST_F(MenuTest, AMenuVideoWatchedToTheEndPaysOneHundredOnceAndPreloadsTheNext) {
  startMenu();
  videos().menuVideos();
  adMessages().clear();
  videos().ShowRewardedAd();
  EXPECT_THAT(adMessages(), ElementsAre("AdsController.ShowAd_Reward"));
  completed(at("/AdsController"));
  EXPECT_EQ(prefs().GetInt("TotalCash"), 115);
  EXPECT_THAT(adMessages(), Contains("AdsController.LoadAd_Rewards"));
  completed(at("/AdsController"));
  EXPECT_EQ(prefs().GetInt("TotalCash"), 115);
  frames(1);
  EXPECT_EQ(text("/Panels/Store/Cash"), "115");
}

// The gun request outlives the skipped video, so the single completion that follows pays both the
// 100 and the MP5.
TEST_F(MenuTest, ASkippedVideoKeepsItsRequestForTheNextCompletedOne) {
  startMenu();
  videos().mp5();
  videos().ShowRewardedAd();  // skipped: no completion arrives
  EXPECT_TRUE(videos().gunsVideo1);
  videos().menuVideos();
  completed(at("/AdsController"));
  EXPECT_EQ(prefs().GetInt("TotalCash"), 115);
  EXPECT_EQ(prefs().GetInt("MP5"), 1);
  EXPECT_FALSE(active(videoBtn("MP5")));
  EXPECT_FALSE(videos().gunsVideo1);
}

TEST_F(MenuTest, OneCompletedVideoServesEveryGunAskedFor) {
  startMenu();
  videos().ak47();
  videos().sniper();
  completed(at("/AdsController"));
  EXPECT_EQ(prefs().GetInt("AK47"), 1);
  EXPECT_EQ(prefs().GetInt("SniperRifle"), 1);
  // The M4 was not asked for, so it must stay locked with its video button showing.
  EXPECT_EQ(prefs().GetInt("M4Rifle"), 0);
  EXPECT_FALSE(active(videoBtn("AK47")));
  EXPECT_FALSE(active(videoBtn("Sniper")));
  EXPECT_TRUE(active(videoBtn("M4")));
}

// The stored key carries a number instead of a gun name; 3 belongs to the M4 card.
TEST_F(MenuTest, ARecordedRewardHidesItsVideoButtonAtStart) {
  prefs().SetInt("rewardgun3", 1);
  startMenu();
  EXPECT_FALSE(active(videoBtn("M4")));
  EXPECT_TRUE(active(videoBtn("AK47")));
}

TEST_F(MenuTest, ALevelVideoOpensTheNextLevelThroughTheMenu) {
  startMenu();
  videos().levelsVideos();
  completed(at("/AdsController"));
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 2);
  EXPECT_EQ(prefs().GetInt("unLockLevels"), 3);
  EXPECT_FALSE(at("/Panels/LevelSelection/Grid/L1/Lock")->activeSelf());
  EXPECT_FALSE(videos().levelsVideo);
  // Served once: a later cash video opens nothing more.
  videos().menuVideos();
  completed(at("/AdsController"));
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 2);
}

}  // namespace
}  // namespace pd::test
