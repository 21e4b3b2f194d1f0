// The network adapters: the factory's mapping, rewards from each network exactly once, ad objects that
// replace each other, and callbacks that arrive after their scene is gone.
#include "AdsFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/monetization/AdsConfig.h"
#include "game/monetization/AdsController.h"
#include "game/monetization/Monotization.h"
#include "game/monetization/N_AppLovin.h"
#include "game/monetization/N_ChartBoost.h"
#include "game/monetization/N_CustomAds.h"
#include "game/monetization/N_FacebookAds.h"
#include "game/monetization/N_IronSorce.h"
#include "game/monetization/N_VireoAds.h"
#include "game/monetization/NetworkFactory.h"
#include "game/monetization/R_ChartBoost.h"
#include "game/monetization/R_FacebookAds.h"
#include "game/monetization/R_VireoAds.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AudienceInterstitialAd.h"
#include "kits/ads/AudienceNetwork.h"
#include "kits/ads/IronSource.h"
#include "kits/ads/VireoAds.h"

namespace pd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adapters are singletons, so the rows compare addresses. CustomeAds, AppLovin, Orgy and Ironsorce
// have no rewarded adapter of their own in this table and share R_VireoAds; Orgy also falls back
// to N_CustomAds for interstitials.
TEST_F(AdsTest, TheFactoryMapsEveryNetworkToItsAdapter) {
  SceneObject& host = engine.world().create("Host");
  struct Row {
    NetworkType type;
    IAds* interstitial;
    IAds* rewarded;
  };
  const Row rows[] = {
      {NetworkType::CustomeAds, &N_CustomAds::Instance(), &R_VireoAds::Instance()},
      {NetworkType::ChartBoost, &N_ChartBoost::Instance(), &R_ChartBoost::Instance()},
      {NetworkType::VireoAd, &N_VireoAds::Instance(), &R_VireoAds::Instance()},
      {NetworkType::Facebook, &N_FacebookAds::Instance(host), &R_FacebookAds::Instance(host)},
      {NetworkType::AppLovin, &N_AppLovin::Instance(), &R_VireoAds::Instance()},
      {NetworkType::Orgy, &N_CustomAds::Instance(), &R_VireoAds::Instance()},
      {NetworkType::Ironsorce, &N_IronSorce::Instance(), &R_VireoAds::Instance()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(networkTypeName(row.type));
    EXPECT_EQ(&NetworkFactory::Network(row.type, host), row.interstitial);
    EXPECT_EQ(&NetworkFactory::Network_Rewards(row.type, host), row.rewarded);
  }
  EXPECT_EQ(R_VireoAds::Instance().myPlacementId, "rewardedVideo");
  // The Audience Network adapters follow the host of their latest caller.
  SceneObject& later = engine.world().create("Later");
  NetworkFactory::Network(NetworkType::Facebook, later);
  EXPECT_EQ(N_FacebookAds::Instance(later)._gameobject.get(), &later);
}

// One video is run through its three endings, each on a fresh controller. Counting one log line
// per ending also shows that the result was delivered, so zero rewards does not just mean that
// nothing happened.
TEST_F(AdsTest, AVireoVideoGrantsOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* outcome;
    int rewards;
    const char* line;
  };
  for (const Case& c : {Case{"skipped", 0, "The ad was skipped before reaching the end."},
                        Case{"failed", 0, "The ad failed to be shown."},
                        Case{"completed", 1, "The ad was successfully shown."}}) {
    SCOPED_TRACE(c.outcome);
    // Turns off the fill of the other units so that only Vireo's rewarded video can answer; the
    // forced outcome is added as one more override.
    auto sets = onlyFill({"vireo.rewardedVideo"});
    sets.push_back(std::string("ads.networks.vireo.rewardedVideo.outcome=") + c.outcome);
    useSettings(sets);
    // Adapters and shared lists outlive a pass of the loop. They are dropped after the new
    // settings are in place and before a controller starts, so nothing from the previous outcome
    // carries over.
    AdsController::clearShared();
    NetworkFactory::releaseAll();
    SceneObject& o = addController();
    real(3);
    o.sendMessage("ShowAd_Reward");
    real(20);
    EXPECT_EQ(rewards(), c.rewards);
    EXPECT_EQ(logged(c.line).size(), 1u);
    // rewards() finds its object by name, so the old one must be gone before the next pass creates
    // another AdsController.
    engine.world().destroy(&o);
    engine.frame();
  }
}

// Two callbacks could pay for one view, the impression and the later server validation. The
// adapter must pay on the first, ignore the second, and be ready to pay again for the next ad
// object.
TEST_F(AdsTest, AnAudienceRewardedViewGrantsOnceForImpressionAndValidation) {
  useSettings(onlyFill({"audience.rewarded"}));
  SceneObject& o = addController();
  o.sendMessage("LoadAd_Rewards");
  real(2);
  ASSERT_TRUE(R_FacebookAds::Instance(o).hasAd);
  o.sendMessage("ShowAd_Reward");
  real(1);
  EXPECT_EQ(rewards(), 1) << "the impression pays at once";
  real(20);
  EXPECT_EQ(rewards(), 1) << "the server's validation of the same view pays nothing more";
  // Shows that the validation did arrive, so the unchanged count above means it was ignored and
  // not merely late.
  EXPECT_EQ(logged("Rewarded video ad validated by server").size(), 1u);
  EXPECT_TRUE(R_FacebookAds::Instance(o).didClose);
  EXPECT_THAT(logged("destroyed without being closed"), IsEmpty());

  // The next view pays again; one that cannot play ends without a close and without a reward.
  o.sendMessage("LoadAd_Rewards");
  real(2);
  EXPECT_FALSE(R_FacebookAds::Instance(o).didClose) << "didClose belongs to the new ad object";
  o.sendMessage("ShowAd_Reward");
  real(20);
  EXPECT_EQ(rewards(), 2);
  auto failing = onlyFill({"audience.rewarded"});
  // Fill stays on: the ad has to load normally and fail only when it is shown.
  failing.push_back("ads.networks.audience.rewarded.outcome=failed");
  useSettings(failing);
  o.sendMessage("LoadAd_Rewards");
  real(2);
  // An empty needle matches all lines, and reading empties the capture, so the check below sees
  // just the failed show.
  logged("");
  o.sendMessage("ShowAd_Reward");
  real(2);
  EXPECT_EQ(rewards(), 2);
  EXPECT_EQ(logged("Game should resume. User should not get a reward.").size(), 1u);
}

TEST_F(AdsTest, ANewAudienceInterstitialReleasesThePreviousOne) {
  useSettings(onlyFill({"audience.interstitial"}));
  SceneObject& o = addController();
  N_FacebookAds& fb = N_FacebookAds::Instance(o);
  fb.LoadAds();
  // Kept to compare with later objects and to ask whether it was disposed once the adapter has
  // moved on.
  const auto first = fb._facebookAd;
  real(2);
  ASSERT_TRUE(fb.hasAd);
  fb.LoadAds();
  EXPECT_EQ(fb._facebookAd, first) << "a loaded ad is kept";
  fb.ShowAds();
  EXPECT_FALSE(fb.hasAd);
  // Showing cleared hasAd at once, so this load is free to replace the object. No engine time has
  // passed since the show, so the first ad is disposed without waiting for its end.
  fb.LoadAds();
  EXPECT_NE(fb._facebookAd, first);
  EXPECT_TRUE(first->disposed());
}

TEST_F(AdsTest, CallbacksAfterTheSceneIsGoneGrantAndMarkNothing) {
  useSettings(onlyFill({"audience.interstitial", "vireo.rewardedVideo"}));
  // The controller is part of a loaded scene, so loading the next scene takes it away while its
  // callbacks are pending.
  ASSERT_TRUE(engine.scenes().loadText(R"({"name": "Menu", "objects": [{"name": "AdsController", "components": [
      {"type": "AdsController"}, {"type": "RewardCounter"}]}]})", "Menu").empty());
  engine.frame();
  SceneObject* o = engine.world().findByName("AdsController");
  o->sendMessage("LoadAd");
  real(3);
  o->sendMessage("ShowAd_Reward");
  // A loaded ad is kept by LoadAd, so hasAd is cleared to force a new load that is still pending
  // at the scene change.
  N_FacebookAds::Instance(*o).hasAd = false;
  o->sendMessage("LoadAd");  // a fresh interstitial load tied to this scene's controller
  ASSERT_TRUE(engine.scenes().loadText(R"({"name": "Level", "objects": [{"name": "Player"}]})", "Level").empty());
  real(20);
  EXPECT_THAT(logged("The ad was successfully shown."), ElementsAre(::testing::_)) << "the video did finish";
  EXPECT_EQ(rewards(), 0);
  SceneObject& probe = engine.world().create("Probe");
  EXPECT_FALSE(N_FacebookAds::Instance(probe).hasAd) << "the load finished for a gone host";

  // With no "AdsController" in the scene a broadcast reaches no one.
  SceneObject& other = engine.world().create("Other");
  auto& counter = other.addComponent<RewardCounter>();
  // The broadcast finds its receiver by the name AdsController; a RewardCounter on another object
  // is not enough.
  Monotization::BroadcastReward();
  EXPECT_EQ(counter.rewards, 0);
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

TEST_F(AdsTest, TheNetworkIdentifiersComeFromSettingsInTheirNetworksForms) {
  EXPECT_TRUE(AudienceNetwork::validPlacementId(AdsConfig::FacebookAdID()));
  EXPECT_TRUE(AudienceNetwork::validPlacementId(AdsConfig::FacebookAdID_Rewards()));
  EXPECT_TRUE(AudienceNetwork::validPlacementId(AdsConfig::FacebookAdID_Banner()));
  EXPECT_TRUE(VireoAds::validGameId(AdsConfig::VireoAdAdID()));
  EXPECT_TRUE(IronSource::validAppKey(AdsConfig::IronSource()));
  EXPECT_EQ(AdsConfig::privacyLink(), Settings::instance().getString("pages.privacy"));

  // What the adapters hand the networks is what settings say: a wrong placement or key serves nothing.
  useSettings({"ads.ids.FacebookAdID=482917365018274", "ads.ids.IronSource=A3F9C2E1", "ads.ids.VireoAdAdID=394827"});
  SceneObject& o = addController();
  o.sendMessage("LoadAd");
  real(3);
  EXPECT_FALSE(N_FacebookAds::Instance(o).IsAviableIntersitial());
  EXPECT_FALSE(N_VireoAds::Instance().IsAviableIntersitial());
  EXPECT_FALSE(N_IronSorce::Instance().IsAviableIntersitial());
  // Ready after the same load and wait, which shows that the three refusals above are not a matter
  // of time.
  EXPECT_TRUE(N_AppLovin::Instance().IsAviableIntersitial()) << "AppLovin takes no identifier from the game";
}

}  // namespace
}  // namespace pd::test
