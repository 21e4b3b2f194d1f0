// The mediation controller: the walk over ready and unready networks, the ad-free flag, controllers of
// later scenes, Chartboost's events and the pacing between interstitials.
#include "AdsFixture.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/monetization/AdsController.h"
#include "game/monetization/N_CustomAds.h"
#include "game/monetization/Reporting.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AppLovin.h"
#include "kits/ads/AudienceNetwork.h"
#include "kits/ads/Chartboost.h"
#include "kits/ads/IronSource.h"
#include "kits/ads/VireoAds.h"

namespace pd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row of the walk: which units have fill, which op is sent, and what should follow. served and
// shown differ for the placeholder, which is logged as CustomeAds but puts nothing on the screen.
// name becomes part of the test's name, so it must be made of letters and digits.
struct WalkCase {
  const char* name;
  std::vector<std::string> filled;  // units with fill; every other unit has none
  const char* op;
  const char* served;  // the network named in the "simple" line, "" for none
  const char* shown;   // the network on the placeholder, "" when nothing covers the game
};

class AdsWalkTest : public AdsTest, public ::testing::WithParamInterface<WalkCase> {};

// Loads both kinds of ad so that either op finds its networks prepared, drains the log, then sends
// the op by name. The log line tells which network the walk chose, the presentation which one
// really covers the game.
TEST_P(AdsWalkTest, ShowsTheFirstReadyNetworkInListOrder) {
  const WalkCase& c = GetParam();
  useSettings(onlyFill(c.filled));
  SceneObject& o = addController();
  auto& ads = *o.getComponent<AdsController>();
  ads.LoadAd();
  ads.LoadAd_Rewards();
  real(3);
  logged("");
  o.sendMessage(c.op);
  const auto lines = logged("ads: simple");
  // An empty string in served means that no such line may appear.
  if (*c.served) EXPECT_THAT(lines, ElementsAre(::testing::EndsWith(std::string("simple") + c.served)));
  else EXPECT_THAT(lines, IsEmpty());
  const AdPresentation* up = AdService::presented();
  EXPECT_EQ(up ? up->network : "", c.shown);
}

// Fill decides where a walk stops. With vireo.video and applovin.interstitial filled, ShowAd
// passes over Facebook and stops at VireoAd, leaving AppLovin unused. ShowAdNonFB leaves Facebook
// out even when nothing else has fill. Interstitial walks end at the placeholder, while the
// rewarded walk has none and may serve nothing.
INSTANTIATE_TEST_SUITE_P(
    Walks, AdsWalkTest,
    ::testing::Values(
        WalkCase{"AllReadyInterstitialFromTheAudienceNetwork",
                 {"audience.interstitial", "vireo.video", "chartboost.interstitial", "applovin.interstitial",
                  "ironsource.interstitial"},
                 "ShowAd", "Facebook", "Audience Network"},
        WalkCase{"AllReadyNonAudienceFromVireo",
                 {"audience.interstitial", "vireo.video", "chartboost.interstitial", "applovin.interstitial"},
                 "ShowAdNonFB", "VireoAd", "Vireo Ads"},
        WalkCase{"NoFillOnTheFirstServedByTheSecond", {"vireo.video", "applovin.interstitial"}, "ShowAd", "VireoAd", "Vireo Ads"},
        WalkCase{"LaterNetworksInOrder", {"applovin.interstitial", "ironsource.interstitial"}, "ShowAd", "AppLovin", "AppLovin"},
        WalkCase{"OnlyTheAudienceNetworkReadyNonAudienceReachesThePlaceholder",
                 {"audience.interstitial"}, "ShowAdNonFB", "CustomeAds", ""},
        WalkCase{"NothingReadyButThePlaceholder", {}, "ShowAd", "CustomeAds", ""},
        WalkCase{"RewardedPrefersVireoOverTheAudienceNetwork",
                 {"vireo.rewardedVideo", "audience.rewarded"}, "ShowAd_Reward", "VireoAd", "Vireo Ads"},
        WalkCase{"RewardedAudienceWhenVireoHasNone", {"audience.rewarded", "chartboost.rewarded"}, "ShowAd_Reward", "Facebook",
                 "Audience Network"},
        WalkCase{"RewardedChartboostLast", {"chartboost.rewarded"}, "ShowAd_Reward", "ChartBoost", "Chartboost"},
        WalkCase{"RewardedNoneReady", {}, "ShowAd_Reward", "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// LoadAd arms the placeholder and a show uses it up without presenting anything.
TEST_F(AdsTest, ThePlaceholderIsReadyOncePerLoadAndDisplaysNothing) {
  useSettings(onlyFill({}));
  auto& ads = *addController().getComponent<AdsController>();
  EXPECT_FALSE(N_CustomAds::Instance().IsAviableIntersitial());
  ads.ShowAd();
  EXPECT_THAT(logged("ads: simple"), IsEmpty()) << "no load yet";
  ads.LoadAd();
  EXPECT_TRUE(N_CustomAds::Instance().IsAviableIntersitial());
  ads.ShowAd();
  EXPECT_FALSE(N_CustomAds::Instance().IsAviableIntersitial());
  EXPECT_FALSE(AdService::presenting());
  ads.ShowAd();
  // A single line for the last two shows: the second found the placeholder used up.
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleCustomeAds")));
}

TEST_F(AdsTest, AdFreeStartsNoNetworkButStillLogsItsEvents) {
  // Set before the controller exists, because its start would otherwise initialise the networks.
  PrefsStore::instance().SetInt("productPurchased", 1);
  auto& ads = *addController().getComponent<AdsController>();
  ads.LoadAd();
  ads.LoadAd_Rewards();
  ads.ShowAd();
  ads.ShowAd_Reward();
  real(3);
  EXPECT_EQ(AudienceNetwork::initializeCalls(), 0);
  EXPECT_EQ(VireoAds::initializeCalls(), 0);
  EXPECT_EQ(IronSource::initCalls(), 0);
  EXPECT_EQ(AppLovin::initializeCalls(), 0);
  // Two loads and two shows, logged in call order even though no network was started.
  EXPECT_THAT(logged("analytics:"), ElementsAre(::testing::EndsWith("loadAd"), ::testing::EndsWith("loadAd"),
                                                ::testing::EndsWith("displayad"), ::testing::EndsWith("displayad")));
  EXPECT_TRUE(AdsController::reporting().list.empty());
  EXPECT_FALSE(AdService::presenting());

  // Ads come back on the next request once the flag is cleared; networks start as they are first used.
  PrefsStore::instance().SetInt("productPurchased", 0);
  // The same controller carries on, so the flag is read per request and not just at start.
  ads.LoadAd();
  real(3);
  ads.ShowAd();
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleFacebook")));
}

TEST_F(AdsTest, AControllerOfALaterSceneReusesTheOrdersAndInitialisesAgain) {
  SceneObject& first = addController();
  const auto* order = &*AdsController::_NetWorks;
  const int audienceInits = AudienceNetwork::initializeCalls();
  EXPECT_EQ(VireoAds::initializeCalls(), 2) << "at creation and at the controller's start";
  // Nine entries match the six networks of the interstitial order plus the three of the rewarded
  // order.
  EXPECT_EQ(std::count_if(AdsController::reporting().list.begin(), AdsController::reporting().list.end(),
                          [](auto& i) { return i.name == "I"; }),
            9);

  // A changed order in settings does not rebuild the lists for the rest of the process.
  useSettings({R"(ads.interstitialOrder=["CustomeAds"])"});
  engine.world().destroy(&first);
  engine.frame();
  addController();
  EXPECT_EQ(&*AdsController::_NetWorks, order);
  // Still six entries, although settings now name a single one.
  EXPECT_THAT(*AdsController::_NetWorks,
              ElementsAre(NetworkType::Facebook, NetworkType::VireoAd, NetworkType::ChartBoost, NetworkType::AppLovin,
                          NetworkType::Ironsorce, NetworkType::CustomeAds));
  EXPECT_THAT(*AdsController::R_NetWorks, ElementsAre(NetworkType::VireoAd, NetworkType::Facebook, NetworkType::ChartBoost));
  EXPECT_EQ(AudienceNetwork::initializeCalls(), audienceInits + 2);
  // The adapters stay alive between the two controllers, so only the call at the controller's
  // start is added: 2 becomes 3.
  EXPECT_EQ(VireoAds::initializeCalls(), 3);
  EXPECT_EQ(IronSource::initCalls(), 3);
}

TEST_F(AdsTest, ChartboostEventsRunExactlyOneLiveHandler) {
  useSettings(onlyFill({"chartboost.interstitial", "chartboost.rewarded"}));
  // Three controllers start, but one is disabled and one destroyed, so a subscription left behind
  // by either would make handlers run more than once.
  SceneObject& old = addController("OldController");
  old.getComponent<AdsController>()->setEnabled(false);
  SceneObject& gone = addController("GoneController");
  engine.world().destroy(&gone);
  auto& ads = *addController().getComponent<AdsController>();
  EXPECT_EQ(Chartboost::subscriberCount(), 1u);

  ads.LoadAd();
  ads.LoadAd_Rewards();
  real(2);
  // A second live handler would log this line again.
  EXPECT_THAT(logged("ads: didCache"), ElementsAre(::testing::EndsWith("didCacheInterstitial")));
  ads.ShowAdNonFB();
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleChartBoost")));
  real(6);
  ads.ShowAd_Reward();
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleChartBoost")));
  real(16);
  EXPECT_EQ(rewards(), 1) << "the completed video's one broadcast";
}

TEST_F(AdsTest, ChartboostLoadFailuresNameTheErrorAndLeaveTheNetworkUnready) {
  useSettings(onlyFill({}));
  SceneObject& o = addController();
  SceneObject& out = engine.world().create("Diagnostics");
  auto& text = out.addComponent<Text>();
  auto& ads = *o.getComponent<AdsController>();
  ads.text = &text;
  ads.LoadAd();
  ads.LoadAd_Rewards();
  real(2);
  // Each failure appends a line break, the handler's name joined to the error's, and a separator
  // line. The interstitial was requested first and reports first.
  EXPECT_EQ(text.text, "\ndidFailToLoadInterstitialNoAdFound\n##################\ndidFailToLoadRewardedVideoNoAdFound\n##################");
  ads.printQueuePeek();
  // One line per entry of the interstitial order. The placeholder alone is ready, since LoadAd
  // arms it without any fill.
  EXPECT_THAT(logged("has ad ="), ElementsAre(::testing::EndsWith("Facebook has ad =False"), ::testing::EndsWith("VireoAd has ad =False"),
                                             ::testing::EndsWith("ChartBoost has ad =False"), ::testing::EndsWith("AppLovin has ad =False"),
                                             ::testing::EndsWith("Ironsorce has ad =False"), ::testing::EndsWith("CustomeAds has ad =True")));
}

TEST_F(AdsTest, AMinimumIntervalHoldsBackTheNextInterstitial) {
  useSettings({"ads.minInterstitialInterval=30", "ads.networks.applovin.interstitial.showSeconds=5"});
  auto& ads = *addController().getComponent<AdsController>();
  ads.LoadAd();
  real(3);
  ads.ShowAd();
  real(6);
  ads.LoadAd();
  real(3);
  ads.ShowAd();
  // One line for two shows: the second came 6 + 3 = 9 s after the first, inside the 30 s interval.
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleFacebook")));
  real(25);
  // Now 6 + 3 + 25 = 34 s have passed since the first show, and the ad loaded earlier can go out.
  ads.ShowAd();
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleFacebook")));
  // Follows the second interstitial with no wait at all, so pacing would have stopped it.
  ads.ShowAd_Reward();
  EXPECT_THAT(logged("ads: simple"), ElementsAre(::testing::EndsWith("simpleVireoAd"))) << "rewarded videos are not paced";
}

}  // namespace
}  // namespace pd::test
