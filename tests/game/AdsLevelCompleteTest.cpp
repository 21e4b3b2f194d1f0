// The road of a level-complete interstitial: the panel asks at 4 s, the first network has no fill, the
// second serves it, the game waits under the ad and goes on when it closes.
#include "AdsFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/monetization/Monotization.h"
#include "kits/ads/AdService.h"

namespace pd::test {
namespace {

TEST_F(AdsTest, ALevelCompleteInterstitialComesFromTheSecondNetworkWhenTheFirstHasNoFill) {
  useSettings({"ads.networks.audience.interstitial.fill=0", "ads.networks.vireo.video.showSeconds=6"});
  AudioSystem& audio = AudioSystem::install(engine, 0.8f);
  ASSERT_TRUE(engine.scenes().loadText(R"({"name": "GamePlay", "objects": [
      {"name": "AdsController", "components": [{"type": "AdsController"}, {"type": "RewardCounter"}]},
      {"name": "Complete", "active": false, "components": [{"type": "LevelComplete",
          "fields": {"Button1": "/Complete/Continue", "Button2": "/Complete/Home"}}],
       "children": [{"name": "Continue", "components": [{"type": "Button", "fields": {"interactable": false}}]},
                    {"name": "Home", "components": [{"type": "Button", "fields": {"interactable": false}}]}]}]})",
                                       "GamePlay")
                  .empty());
  engine.frame();
  Monotization::LoadAds();
  engine.advanceGameTime(3);
  logged("");
  engine.world().findPath("/Complete")->setActive(true);
  engine.advanceGameTime(3.9);
  EXPECT_FALSE(AdService::presenting());
  for (int i = 0; i < 12 && !AdService::presenting(); ++i) engine.frame();
  ASSERT_TRUE(AdService::presenting());
  EXPECT_EQ(AdService::presented()->network, "Vireo Ads");
  EXPECT_THAT(logged("ads: simple"), ::testing::ElementsAre(::testing::EndsWith("simpleVireoAd")));
  auto* next = engine.world().findPath("/Complete/Continue")->getComponent<Button>();

  EXPECT_EQ(audio.volume(), 0.0f) << "the game is quiet under the ad";
  // Under the ad the game's clock stands, so the panel's buttons wait for it to close.
  const double gameTime = engine.clocks().gameTime;
  real(5);
  EXPECT_EQ(engine.clocks().gameTime, gameTime);
  EXPECT_FALSE(next->interactable);
  real(1.1);
  EXPECT_FALSE(AdService::presenting());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(audio.volume(), 0.8f);
  engine.advanceGameTime(1.05);
  EXPECT_TRUE(next->interactable);
}

}  // namespace
}  // namespace pd::test
