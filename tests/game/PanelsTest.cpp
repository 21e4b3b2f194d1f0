/*
 * Checks the panels that open over a level: the timed ad and buttons of the two result panels, the
 * cash they show, the sensitivity slider and the objective's close button. Result panels are
 * reached by a kill, a health report or both, and the pause panel through GamePause. The steps
 * that follow on a result panel run on game time, so a test must move them with advance, and a
 * time scale of zero holds them.
 */
#include "GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/mission/GameplayController.h"

namespace pd::test {
namespace {

// With the clock counted from the opened panel, nothing is requested at 3.9 seconds, the ad is
// requested by 4.1 while the buttons stay off, and at 5.1 every button works. Five real seconds
// spent at time scale 0 in between must not count.
TEST_F(GameTest, ResultPanelsRequestTheirAdAtFourAndEnableEveryButtonAtFiveSecondsOfGameTime) {
  struct Case {
    bool win;
    const char* panel;
    const char* event;
    std::vector<const char*> buttons;
  } cases[] = {{true, "/Panels/Complete", "analytics: SA LevelComplete", {"/Continue", "/Replay", "/Home"}},
               {false, "/Panels/Failed", "analytics: SA LevelFail", {"/Home", "/Replay"}}};
  auto noneReady = [&](const Case& c) {
    for (const char* b : c.buttons) EXPECT_FALSE(interactable(std::string(c.panel) + b)) << b;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    startLevel({{.target = 1, .terrorists = 1}});
    if (c.win) kill("/Levels/Level0/T0");
    // After a kill that met the target, any report shows the win without the slow motion; without
    // one, zero health loses the level.
    healthReport(c.win ? 50 : 0);
    ASSERT_TRUE(active(c.panel));
    adMessages().clear();
    logged("");
    noneReady(c);
    advance(3.9);
    EXPECT_TRUE(adMessages().empty());
    advance(0.2);
    EXPECT_THAT(adMessages(), ::testing::Contains("AdsController.ShowAd"));
    EXPECT_EQ(logged(c.event).size(), 1u);
    noneReady(c);
    // A stopped clock holds the chain.
    Time::setTimeScale(0);
    advanceReal(5);
    noneReady(c);
    Time::setTimeScale(1);
    advance(1.0);
    for (const char* b : c.buttons) EXPECT_TRUE(interactable(std::string(c.panel) + b)) << b;
  }
}

// Half of 75 is 37.5 and shows as 37. The figure is for display only: the stored cash stays at 0
// after a loss.
TEST_F(GameTest, TheFailedPanelShowsHalfTheRewardRoundedDown) {
  for (auto [reward, shown] : {std::pair{250, "125"}, {75, "37"}}) {
    startLevel({{.target = 2, .reward = reward}});
    healthReport(0);
    EXPECT_EQ(text("/Panels/Failed/Cash"), shown);
    EXPECT_EQ(prefs().GetInt("TotalCash"), 0);
  }
}

TEST_F(GameTest, TheCompletePanelShowsTheRewardOfTheLevelPlayed) {
  startLevel({{.target = 1, .reward = 250, .terrorists = 1}});
  kill("/Levels/Level0/T0");
  engine.advanceRealTime(3.2);
  ASSERT_TRUE(active("/Panels/Complete"));
  EXPECT_EQ(text("/Panels/Complete/Cash"), "250");
}

TEST_F(GameTest, ThePauseSliderSavesShowsAndAppliesTheSensitivity) {
  startLevel({{.target = 2}});
  auto* c = engine.world().findComponent<GameplayController>();
  c->GamePause();
  // Merely opening the panel already stores the starting value of 3.0.
  EXPECT_EQ(text("/Panels/Pause/Sen"), "3.0");
  EXPECT_EQ(prefs().GetFloat("SensAim"), 3.0f);
  // Only the label is rounded, to 4.3; the preference and the kit both receive the full 4.27.
  at("/Panels/Pause/Slider")->getComponent<Slider>()->setValue(4.27f);
  EXPECT_EQ(text("/Panels/Pause/Sen"), "4.3");
  EXPECT_EQ(prefs().GetFloat("SensAim"), 4.27f);
  EXPECT_EQ(engine.world().findComponent<FakeKit>()->look, 4.27f);
  // Reopening shows the saved value without applying it.
  c->GamePause();
  // Plants a value that differs from the saved one, so that applying 4.27 again on reopening would
  // be noticed.
  engine.world().findComponent<FakeKit>()->look = 1;
  c->GamePause();
  EXPECT_EQ(text("/Panels/Pause/Sen"), "4.3");
  EXPECT_EQ(engine.world().findComponent<FakeKit>()->look, 1.0f);
}

// Were a listener added at each activation, one click would run the close handler several times.
TEST_F(GameTest, TheObjectiveCloseButtonCarriesOneListenerHoweverOftenThePanelOpens) {
  startLevel({{}});
  auto* close = at("/Panels/Objective/Close")->getComponent<Button>();
  for (int i = 0; i < 3; ++i) {
    at("/Panels/Objective")->setActive(false);
    at("/Panels/Objective")->setActive(true);
  }
  EXPECT_EQ(close->onClick.listenerCount(), 1u);
  close->Click();
  EXPECT_FALSE(active("/Panels/Objective"));
}

}  // namespace
}  // namespace pd::test
