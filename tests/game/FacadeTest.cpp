/*
 * Checks the two thin layers between the game and the outside: the facade that turns ad requests
 * into named messages, and the logger's store and share actions. The first test runs a level with
 * and without the ad objects and compares the messages sent. The second needs no level, only
 * settings and the record of what was asked of the platform.
 */
#include "GameFixture.h"

#include "engine/os/OS.h"
#include "engine/settings/Settings.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

namespace pd::test {
namespace {

using ::testing::ElementsAre;

TEST_F(GameTest, TheFacadeSendsEachRequestByNameAndDropsItWithoutAReceiver) {
  startLevel({{}});
  // Starting the level may send messages of its own, so the list is emptied to leave only those of
  // the five calls below. LoadAds sends two, which makes six in all.
  adMessages().clear();
  Monotization::LoadAds();
  Monotization::ShowAdsNonFB();
  Monotization::ShowRewardAds();
  Monotization::BroadcastReward();
  Monotization::ShowBannerAd();
  EXPECT_THAT(adMessages(), ElementsAre("AdsController.LoadAd", "AdsController.LoadAd_Rewards",
                                        "AdsController.ShowAdNonFB", "AdsController.ShowAd_Reward",
                                        "AdsController.HandleShowResult", "BannerController.showBanner"));
  EXPECT_EQ(logged("Banner - Show").size(), 1u);

  startLevel({{}}, 0, /*withAds=*/false);
  adMessages().clear();
  EXPECT_FALSE(Monotization::send("AdsController", "ShowAd"));
  Monotization::BroadcastReward();
  EXPECT_TRUE(adMessages().empty());
}

class FbLoggerTest : public ::testing::Test {
 protected:
  // The record is shared by all tests, so it is emptied after the settings are in place.
  void SetUp() override {
    auto loaded = Settings::parse(R"({"app": {"packageIdentifier": "q", "productName": "P"},
                                      "pages": {"appDetails": "https://store.example/details?id=", "privacy": ""}})",
                                  std::nullopt, {});
    ASSERT_TRUE(loaded.ok());
    Settings::instance() = std::move(loaded.settings);
    OS::takeRecord();  // what earlier tests asked of the device
  }
  void TearDown() override { Settings::instance() = Settings(); }
};

TEST_F(FbLoggerTest, StorePageActionsOpenTheAppsOwnPageAndShareNamesIt) {
  FbLogger::Instance().MoreApps();
  FbLogger::Instance().RateUS();
  // An empty privacy address is refused by the platform's opener.
  FbLogger::Instance().PrivacyPolicy();
  FbLogger::Instance().ShareAapp();
  const OsRecord record = OS::takeRecord();
  EXPECT_THAT(record.openedUrls(), ElementsAre("https://store.example/details?id=q", "https://store.example/details?id=q"));
  EXPECT_THAT(record.refusedUrls(), ElementsAre(""));
  EXPECT_THAT(record.sharedTexts(), ElementsAre("Check out P? \nhttps://store.example/details?id=q"));
  // Builds the text from its parts without the settings, and must match what was shared above.
  EXPECT_EQ(FbLogger::shareText("P", "https://store.example/details?id=", "q"),
            "Check out P? \nhttps://store.example/details?id=q");
}

}  // namespace
}  // namespace pd::test
