// The simulated ad networks: loads on the seeded generator and the real clock, the placeholder ad in
// front of a suspended game, callbacks that find their host gone, the banner strip and new sessions.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "kits/ads/AdKitHost.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AdUnit.h"
#include "kits/ads/AudienceInterstitialAd.h"
#include "kits/ads/AudienceNetwork.h"
#include "kits/ads/AudienceRewardedVideoAd.h"
#include "kits/ads/Chartboost.h"
#include "kits/ads/VireoAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pd {
namespace {

using ::testing::ElementsAre;

// Starts again from the shipped settings on each call, so overrides from an earlier call are
// dropped. A bad override is reported as a test failure, but the test goes on.
void useSettings(std::vector<std::string> sets) {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/settings.json");
  std::stringstream text;
  text << in.rdbuf();
  auto loaded = Settings::parse(text.str(), std::nullopt, sets);
  for (auto& e : loaded.errors) ADD_FAILURE() << e.text();
  Settings::instance() = std::move(loaded.settings);
}

// The engine is a member and is therefore built before the constructor's body runs: the shipped
// settings replace the defaults only after it exists. The destructor restores the defaults for the
// next test.
class AdKitTest : public ::testing::Test {
 protected:
  AdKitTest() {
    useSettings({});
    Input::reset();
    log::clearCaptured();
  }
  ~AdKitTest() override { Settings::instance() = Settings(); }
  void real(double s) { engine.advanceRealTime(s); }
  // Gives null both when the object is missing and when it has no Text.
  Text* widget(const char* path) {
    SceneObject* o = engine.world().findPath(path);
    return o ? o->getComponent<Text>() : nullptr;
  }
  bool active(const char* path) {
    SceneObject* o = engine.world().findPath(path);
    return o && o->activeInHierarchy();
  }
  Engine engine;
};

// Which way ten loads of one unit end, as "ok" or the error code.
std::vector<std::string> tenLoads(AdUnit& unit, Engine& engine) {
  std::vector<std::string> out;
  for (int i = 0; i < 10; ++i) {
    unit.load([&](bool ok, const std::string& error) { out.push_back(ok ? "ok" : error); });
    // Waits a little longer than the unit's own delay, so each load has ended before the next
    // begins.
    engine.advanceRealTime(unit.behaviour().loadDelay + 0.05);
    // Drops a filled ad, so every round starts from an empty unit.
    unit.clear();
  }
  return out;
}

TEST_F(AdKitTest, LoadsFillOrFailWithTheNetworksCodesAndRepeatUnderTheSameSeed) {
  useSettings({"ads.networks.chartboost.interstitial.fill=0.5", "ads.networks.chartboost.interstitial.failRate=0.3"});
  AdUnit unit("Chartboost", "Interstitial", "ads.networks.chartboost.interstitial");
  AdService::random().reseed(42);
  const auto first = tenLoads(unit, engine);
  for (auto& r : first)
    EXPECT_THAT(r, ::testing::AnyOf("ok", "NoAdFound", "Internal", "InternetUnavailable", "NetworkFailure", "TooManyConnections"));
  // A mix of results is needed for the comparison below to mean anything; the fixed seed makes it
  // the same mix on every run.
  EXPECT_GT(std::count(first.begin(), first.end(), "ok"), 0);
  EXPECT_LT(std::count(first.begin(), first.end(), "ok"), 10);

  AdService::random().reseed(42);
  EXPECT_EQ(tenLoads(unit, engine), first);
  // The networks draw from a stream of their own: the game's sequence is untouched by ad loads.
  Random fresh(engine.seed());
  // A new generator with the engine's seed must give the same first number as the engine's own,
  // which holds only if the twenty loads took nothing from it.
  EXPECT_EQ(engine.random().next(), fresh.next());

  // The QA control on the "AdNetworks" object changes a behaviour for the rest of the run.
  auto& host = *engine.world().findPath("/AdNetworks")->getComponent<AdKitHost>();
  // An unknown setting name is refused, while the real one, `fill`, is accepted. The keys here
  // leave out the "ads.networks." prefix.
  EXPECT_FALSE(host.configure("chartboost.interstitial.fillRate=0"));
  ASSERT_TRUE(host.configure("chartboost.interstitial.fill=0"));
  ASSERT_TRUE(host.configure("chartboost.interstitial.failRate=0"));
  // With both chances at 0 a load neither fills nor fails, which is reported as having found no
  // ad.
  EXPECT_THAT(tenLoads(unit, engine), ::testing::Each("NoAdFound"));
}

TEST_F(AdKitTest, ALoadTakesItsDelayOnTheRealClockEvenWhilePausedAndExpires) {
  useSettings({"ads.networks.applovin.interstitial.loadDelay=2", "ads.networks.applovin.interstitial.expiry=10"});
  AdUnit unit("AppLovin", "Interstitial", "ads.networks.applovin.interstitial");
  // A time scale of 0 stops the game clock, so the load can finish only on the real one.
  Time::setTimeScale(0);
  ASSERT_TRUE(unit.load());
  EXPECT_FALSE(unit.load()) << "one load at a time";
  // 1.9 s and 2.1 s lie on either side of the 2 s delay. The next 10 s take the loaded ad past its
  // expiry, after which the unit accepts a new load.
  real(1.9);
  EXPECT_EQ(unit.state(), AdUnit::State::Loading);
  real(0.2);
  EXPECT_TRUE(unit.ready());
  real(10);
  EXPECT_FALSE(unit.ready()) << "an expired ad is dropped";
  EXPECT_TRUE(unit.load());
}

TEST_F(AdKitTest, ThePlaceholderSuspendsTheGameCountsDownAndClosesAfterItsTime) {
  useSettings({"ads.networks.applovin.interstitial.closeAfter=3", "ads.networks.applovin.interstitial.showSeconds=5"});
  AdUnit unit("AppLovin", "Interstitial", "ads.networks.applovin.interstitial");
  unit.load();
  real(1.1);
  std::vector<AdOutcome> closed;
  // A scale other than 1 shows that closing the ad restores the earlier value and doesn't simply
  // set normal speed.
  Time::setTimeScale(0.5f);
  ASSERT_TRUE(unit.show(false, [&](AdOutcome o) { closed.push_back(o); }));
  EXPECT_FALSE(unit.show(false, {})) << "one ad at a time";
  const double gameTime = engine.clocks().gameTime;
  real(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(engine.clocks().gameTime, gameTime);
  EXPECT_TRUE(active("/AdNetworks/Overlay"));
  EXPECT_EQ(widget("/AdNetworks/Overlay/Panel/Title")->text, "AppLovin");
  EXPECT_EQ(widget("/AdNetworks/Overlay/Panel/Kind")->text, "Interstitial");
  // One second of the three before closing is allowed has passed, which leaves 2.
  EXPECT_EQ(widget("/AdNetworks/Overlay/Panel/Countdown")->text, "Close in 2 s");
  EXPECT_FALSE(active("/AdNetworks/Overlay/Close"));
  EXPECT_FALSE(AdService::closeByPlayer()) << "no close control yet";
  // At 3.1 s the close control is there but the ad stays up. At 5.1 s it has passed its full 5 s
  // and closes by itself, which counts as completed.
  real(2.1);
  EXPECT_TRUE(active("/AdNetworks/Overlay/Close"));
  EXPECT_TRUE(closed.empty());
  real(2);
  EXPECT_THAT(closed, ElementsAre(AdOutcome::Completed));
  EXPECT_FALSE(active("/AdNetworks/Overlay"));
  EXPECT_EQ(Time::timeScale(), 0.5f) << "the game resumes at its own pace";
  EXPECT_EQ(unit.state(), AdUnit::State::Empty);
}

TEST_F(AdKitTest, ARewardedVideoEarnsAtItsEndAndASkippedOneClosesEarly) {
  // The reward depends on how the ad ends: the third case is set to complete, but the player's
  // early close turns it into a skip without a reward.
  struct Case {
    const char* outcome;
    bool playerCloses;  // taps the close control at 6 s
    AdOutcome expected;
    int rewards;
  };
  for (const Case& c : {Case{"completed", false, AdOutcome::Completed, 1}, Case{"skipped", false, AdOutcome::Skipped, 0},
                        Case{"completed", true, AdOutcome::Skipped, 0}}) {
    SCOPED_TRACE(std::string(c.outcome) + (c.playerCloses ? " closed by the player" : ""));
    useSettings({std::string("ads.networks.chartboost.rewarded.outcome=") + c.outcome});
    AdUnit unit("Chartboost", "Rewarded video", "ads.networks.chartboost.rewarded");
    unit.load();
    real(2);
    int rewards = 0;
    std::vector<AdOutcome> closed;
    ASSERT_TRUE(unit.show(true, [&](AdOutcome o) { closed.push_back(o); }, [&] { ++rewards; }));
    if (c.playerCloses) {
      real(6);
      EXPECT_TRUE(AdService::closeByPlayer());
    }
    // Runs well past the end, also after the player's close, so a second closing callback or a
    // late reward would be caught.
    real(16);
    EXPECT_THAT(closed, ElementsAre(c.expected));
    EXPECT_EQ(rewards, c.rewards);
  }
}

TEST_F(AdKitTest, ThePlayerClosesTheAdWithItsControlAndNothingUnderItTakesTouches) {
  // Touches reach a button only with these systems in place, and the fixture's engine doesn't add
  // them for the other tests.
  engine.addSystem(std::make_unique<InputSystem>());
  engine.addSystem(std::make_unique<UiSystem>());
  SceneObject& game = engine.world().create("GameCanvas");
  game.addComponent<Canvas>();
  SceneObject& fire = engine.world().create("Fire", &game);
  fire.addComponent<UiImage>();
  int fired = 0;
  fire.addComponent<Button>().onClick.addListener([&] { ++fired; });
  // Press and release go in separate frames, so the interface sees both halves of the tap.
  auto tap = [&](float x, float y) {
    Input::injectTouch(1, TouchPhase::Began, x, y);
    engine.frame();
    Input::injectTouch(1, TouchPhase::Ended, x, y);
    engine.frame();
  };
  // Shows first that a tap here does reach the button; otherwise the blocked taps below would
  // prove nothing.
  tap(640, 360);
  ASSERT_EQ(fired, 1);

  useSettings({"ads.networks.applovin.interstitial.closeAfter=3", "ads.networks.applovin.interstitial.showSeconds=30"});
  AdUnit unit("AppLovin", "Interstitial", "ads.networks.applovin.interstitial");
  unit.load();
  real(1.1);
  ASSERT_TRUE(unit.show(false, {}));
  // Neither the button under the ad nor the spot of the coming close control may react during the
  // first 3 s.
  tap(640, 360);
  tap(1181, 54);  // where the close control will be
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(AdService::presenting());
  real(3);
  tap(1181, 54);
  EXPECT_FALSE(AdService::presenting());
  // Once the ad is closed, the same tap counts again, so the overlay has stopped taking touches.
  tap(640, 360);
  EXPECT_EQ(fired, 2);
}

TEST_F(AdKitTest, CallbacksComeThroughTheQueueAndNotForAGoneHost) {
  useSettings({"ads.networks.audience.interstitial.loadDelay=1"});
  auto ad = std::make_shared<AudienceInterstitialAd>("482917365018274_739102648375911");
  auto gone = std::make_shared<AudienceInterstitialAd>("482917365018274_739102648375911");
  SceneObject& host = engine.world().create("Host");
  SceneObject& doomed = engine.world().create("Doomed");
  ad->Register(host);
  gone->Register(doomed);
  int loaded = 0, lost = 0;
  ad->InterstitialAdDidLoad = [&] { ++loaded; };
  gone->InterstitialAdDidLoad = [&] { ++lost; };
  ad->LoadAd();
  gone->LoadAd();
  // The host goes away while its ad is still loading, so the answer arrives with nobody to receive
  // it.
  engine.world().destroy(&doomed);
  // Exactly the delay set above: the load is done, but its callback is still waiting in the queue.
  real(1.0);
  EXPECT_EQ(loaded, 0) << "a callback waits for the next frame's queue";
  engine.frame();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(lost, 0);

  std::string error;
  // An id in the wrong form fails without any wait on the real clock, though the error still comes
  // through a callback.
  auto bad = std::make_shared<AudienceInterstitialAd>("12345");
  bad->InterstitialAdDidFailWithError = [&](const std::string& e) { error = e; };
  bad->LoadAd();
  engine.frame();
  EXPECT_EQ(error, "Invalid placement id");
}

TEST_F(AdKitTest, ChartboostEventsReachOnlyStandingSubscribersWithLiveOwners) {
  SceneObject& a = engine.world().create("A");
  SceneObject& b = engine.world().create("B");
  SceneObject& c = engine.world().create("C");
  std::vector<std::string> heard;
  auto listen = [&](const char* who) {
    ChartboostEvents e;
    // `who` is captured by value because the callback is called long after listen() has returned;
    // `heard` lives in the test and can be captured by reference.
    e.didCacheInterstitial = [&heard, who](const std::string& location) { heard.push_back(std::string(who) + " " + location); };
    return e;
  };
  Chartboost::subscribe(&a, listen("a"));
  const uint64_t sb = Chartboost::subscribe(&b, listen("b"));
  Chartboost::subscribe(&c, listen("c"));
  Chartboost::cacheInterstitial(Chartboost::kDefaultLocation);
  // The load is still running here. One subscriber leaves and another loses its owner before the
  // answer comes, so who hears it is decided at delivery and not at the request.
  real(1.4);
  Chartboost::unsubscribe(sb);
  engine.world().destroy(&c);
  real(0.2);
  engine.frame();
  EXPECT_THAT(heard, ElementsAre("a Default"));
  // The cached ad belongs to the location and not to a subscriber, so it can still be shown.
  EXPECT_TRUE(Chartboost::showInterstitial(Chartboost::kDefaultLocation));
}

TEST_F(AdKitTest, VireoPlacementsLoadByThemselvesOnlyWithAValidGameId) {
  VireoAds::Initialize("12", false);
  real(3);
  EXPECT_FALSE(VireoAds::IsReady());
  // Starts with a value the call must not produce, so Failed can only have come from the callback.
  ShowResult result = ShowResult::Finished;
  VireoAds::Show("rewardedVideo", {[&](ShowResult r) { result = r; }});
  engine.frame();
  EXPECT_EQ(result, ShowResult::Failed);

  // No load is requested: a valid id is enough for the placements to become ready after their
  // delay.
  VireoAds::Initialize("3948271", false);
  EXPECT_FALSE(VireoAds::IsReady("rewardedVideo"));
  real(2.1);
  EXPECT_TRUE(VireoAds::IsReady("rewardedVideo"));
  EXPECT_TRUE(VireoAds::IsReady());
  // A placement name that isn't known is never reported as ready.
  EXPECT_FALSE(VireoAds::IsReady("nowhere"));
}

TEST_F(AdKitTest, TheBannerStripIsFiftyScreenPixelsAtTheTop) {
  Input::setScreenSize({1920, 1080});
  const uint64_t first = AdService::showBanner("Audience Network");
  engine.frame();
  SceneObject* strip = engine.world().findPath("/AdNetworks/Banner/Strip");
  ASSERT_TRUE(strip && strip->activeInHierarchy());
  // The strip is sized in canvas units, so its height has to be multiplied by the canvas scale to
  // give screen pixels. At a scale of 1.5, for example, it would have to be 33.3 units high.
  const float scale = engine.world().findPath("/AdNetworks/Banner")->getComponent<Canvas>()->scaleFor({1920, 1080});
  const UiRect& r = *strip->getComponent<UiRect>();
  EXPECT_FLOAT_EQ(r.size.y * scale, 50.0f);
  // An anchor and an offset of 0 put the strip at the top edge, since y runs downwards here.
  EXPECT_EQ(r.anchorMin.y, 0.0f);
  EXPECT_EQ(r.anchoredPosition.y, 0.0f);
  // Hiding takes the number that showBanner returned.
  AdService::hideBanner(first);
  engine.frame();
  EXPECT_FALSE(strip->activeInHierarchy());
}

TEST(AdKitSessionTest, ANewEngineForgetsWhatTheNetworksHeld) {
  useSettings({});
  // Declared outside the block so that it outlives the first engine and can be asked again under
  // the second, where the ad it held must be gone.
  AdUnit unit("AppLovin", "Interstitial", "ads.networks.applovin.interstitial");
  {
    Engine first;
    unit.load();
    first.advanceRealTime(2);
    EXPECT_TRUE(unit.ready());
    Chartboost::subscribe({}, {});
    EXPECT_EQ(Chartboost::subscriberCount(), 1u);
  }
  Engine second;
  EXPECT_FALSE(unit.ready());
  // The subscriber count is read after this call, and the earlier session's subscription must have
  // been dropped by then.
  AdService::ensure();
  EXPECT_EQ(Chartboost::subscriberCount(), 0u);
  EXPECT_TRUE(unit.load());
  // This test has no fixture to restore the shared settings, so it does so itself.
  Settings::instance() = Settings();
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// Letting go of the ad object must end its callbacks without ending the ad the player is watching.
TEST_F(AdKitTest, AnAdReleasedWhileOnScreenStaysUpButCallsNothingBack) {
  auto ad = std::make_shared<AudienceRewardedVideoAd>("482917365018274_739102648375912");
  int heard = 0;
  ad->RewardedVideoAdDidLoad = [&] { ++heard; };
  ad->LoadAd();
  real(1.1);
  ASSERT_EQ(heard, 1);
  // Set once the load has been counted, with one counter for all three, so any of them being
  // called would take `heard` past 1.
  ad->RewardedVideoAdDidSucceed = ad->RewardedVideoAdDidClose = ad->RewardedVideoAdActivityDestroyed = [&] { ++heard; };
  ASSERT_TRUE(ad->Show());
  ad.reset();  // a fresh load replaces the view while it plays
  // Long enough for the video to end, which is when the success and close callbacks would be due.
  real(20);
  EXPECT_FALSE(AdService::presenting()) << "it still ran its course";
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace pd
