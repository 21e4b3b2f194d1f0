/*
 * Plays whole levels through the fixture: a test builds levels with startLevel, kills terrorists
 * or reports health, moves time on, then reads HUD texts, panels, stored preferences and recorded
 * ads. The kill that meets the target sets Completed at once, but the result panel and the payment
 * wait for three real seconds of slow motion or for the next health report, whichever comes first.
 * A health report near zero loses the level if kills are still needed. Preferences outlive a
 * single startLevel, so tests that loop over cases set or clear the values they compare.
 */
#include "GameFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/combat/InputControl.h"
#include "game/mission/GameData.h"
#include "game/mission/GameManager.h"
#include "game/mission/GameplayController.h"

namespace pd::test {
namespace {

using ::testing::ElementsAre;

// Both helpers dereference what they find without a null check, so startLevel must have run before
// either is used.
GameManager& manager() { return *GameManager::instance(); }
InputControl& bridge(Engine& e) { return *e.world().findComponent<InputControl>(); }

// Both deaths fall before the single frame, so the bonus must go by the number of deaths, not by
// frames with a death: 2 kills show 200, and the third brings it to 300.
TEST_F(GameTest, TwoDeathsInOneFrameCountTwiceOnTheBonusFigure) {
  startLevel({{.target = 3, .terrorists = 3}});
  kill("/Levels/Level0/T0");
  kill("/Levels/Level0/T1");  // one blast, two terrorists
  frames(1);
  EXPECT_EQ(text("/HUD/Kills"), "2");
  EXPECT_EQ(text("/HUD/Reward"), "200");
  kill("/Levels/Level0/T2");
  frames(1);
  EXPECT_EQ(text("/HUD/Reward"), "300");
}

// The HUD bonus grows by 100 per kill, but only the level reward reaches the stored cash: 15 + 250
// = 265, with nothing added for the two kills. The spare third terrorist is there for the surplus
// kill at the end.
TEST_F(GameTest, TheLastNeededKillWinsAfterThreeRealSecondsOfSlowMotionAndPaysOnce) {
  prefs().SetInt("TotalLevels", 1);
  prefs().SetInt("TotalCash", 15);
  startLevel({{.target = 2, .reward = 250, .terrorists = 3}, {}});
  EXPECT_EQ(text("/HUD/Target"), "2");
  EXPECT_EQ(text("/HUD/Alive"), "3");
  EXPECT_EQ(text("/HUD/Cash"), "250");

  kill("/Levels/Level0/T0");
  frames(1);
  EXPECT_EQ(text("/HUD/Target"), "1");
  EXPECT_EQ(text("/HUD/Alive"), "2");
  EXPECT_EQ(text("/HUD/Kills"), "1");
  EXPECT_EQ(text("/HUD/Reward"), "100");
  EXPECT_FALSE(bridge(engine).bulletTimePress);

  // No frame runs between this kill and the checks below it, so the state, the slow motion and the
  // target text must all change within the kill itself.
  kill("/Levels/Level0/T1");
  EXPECT_EQ(manager().gameState, GameState::Completed);
  EXPECT_TRUE(bridge(engine).bulletTimePress);
  EXPECT_EQ(text("/HUD/Target"), "0");
  // Game time does not end the slow motion; real time does.
  advanceReal(2.9);
  // The two steps bracket the delay: nothing is shown after 2.9 real seconds, and the result is
  // there after 3.1.
  EXPECT_FALSE(active("/Panels/Complete"));
  advanceReal(0.2);
  EXPECT_TRUE(active("/Panels/Complete"));
  EXPECT_FALSE(bridge(engine).bulletTimePress);
  EXPECT_FALSE(active("/Panels/Failed"));
  EXPECT_EQ(prefs().GetInt("TotalCash"), 265);
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 2);
  EXPECT_EQ(prefs().GetInt("unLockLevels"), 3);
  EXPECT_TRUE(GameplayController::next);
  EXPECT_EQ(text("/Panels/Complete/TotalKills"), "2");

  // Later status checks (a hit, a surplus kill) report nothing again.
  healthReport(40);
  // This is the third death against a target of 2, where a plain difference would read -1.
  kill("/Levels/Level0/T2");
  frames(2);
  EXPECT_EQ(text("/HUD/Target"), "0") << "a kill past the target leaves none to go";
  EXPECT_EQ(manager().gameState, GameState::Completed);
  EXPECT_EQ(prefs().GetInt("TotalCash"), 265);
  EXPECT_EQ(prefs().GetInt("TotalLevels"), 2);
  EXPECT_THAT(logged("analytics: Level completed No"), ElementsAre(::testing::HasSubstr("Level completed No1")));
}

// A win can be shown by the health report or by the end of the slow motion. The report comes first
// here, and the 3.5 real seconds then run past the moment the delayed result was due, so cash
// still at 300 proves the reward is not paid by both.
TEST_F(GameTest, AHitDuringTheFinalSlowMotionShowsTheResultAtOnce) {
  prefs().SetInt("TotalLevels", 1);
  startLevel({{.target = 1, .reward = 300, .terrorists = 1}, {}});
  kill("/Levels/Level0/T0");
  healthReport(60);
  EXPECT_TRUE(active("/Panels/Complete"));
  EXPECT_EQ(prefs().GetInt("TotalCash"), 300);
  advanceReal(3.5);
  EXPECT_EQ(prefs().GetInt("TotalCash"), 300);
}

// The same report of zero health has two outcomes. With no kills the target of 1 is unmet, so the
// level fails and pays nothing; with one kill the level is already Completed, so the report brings
// up the win and pays 100.
TEST_F(GameTest, HealthRunningOutLosesOnlyWhileDeathsAreStillNeeded) {
  struct Case {
    int kills;
    GameState state;
    bool failedPanel, completePanel;
  } cases[] = {{0, GameState::Failed, true, false}, {1, GameState::Completed, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kills);
    // Each round compares the cash with an exact figure, so nothing stored earlier may carry over.
    prefs().DeleteAll();
    prefs().SetInt("TotalLevels", 1);
    startLevel({{.target = 1, .reward = 100, .terrorists = 2}, {}});
    if (c.kills) kill("/Levels/Level0/T0");
    healthReport(0);
    EXPECT_EQ(manager().gameState, c.state);
    EXPECT_EQ(active("/Panels/Failed"), c.failedPanel);
    EXPECT_EQ(active("/Panels/Complete"), c.completePanel);
    EXPECT_EQ(prefs().GetInt("TotalCash"), c.completePanel ? 100 : 0);
    EXPECT_EQ(engine.world().findPath("/HUD/Health")->getComponent<UiImage>()->fillAmount, 0.0f);
    // A kill after the loss does not turn it into a win.
    if (!c.kills) {
      kill("/Levels/Level0/T1");
      // Runs past the three real seconds after which a win would have shown its panel.
      advanceReal(3.5);
      EXPECT_FALSE(active("/Panels/Complete"));
    }
  }
}

// Health is counted in points, as the reports of 40 or 80 in other tests show, so 0.9 means less
// than one point and not ninety per cent. The blood overlay appears for both values and is gone
// after 0.6 seconds of game time.
TEST_F(GameTest, HitPointsAtOrBelowNineTenthsShowTheFailedPanel) {
  for (auto [hp, failed] : {std::pair{0.9f, true}, {1.0f, false}}) {
    SCOPED_TRACE(hp);
    startLevel({{.target = 3, .terrorists = 3}});
    healthReport(hp);
    EXPECT_EQ(active("/Panels/Failed"), failed);
    EXPECT_TRUE(active("/HUD/Blood"));
    advance(0.6);
    EXPECT_FALSE(active("/HUD/Blood"));
  }
}

// TotalLevels is a count while the selected level is an index from zero, so the highest open level
// is the one where selected + 1 equals TotalLevels. Winning index 0 with 1 open gives 2, and
// unLockLevels becomes one more, 3. Winning index 2 with 5 open changes neither, and unLockLevels
// stays unset at 0. At 25 the total no longer grows, yet unLockLevels is still written as 26.
TEST_F(GameTest, WinningOpensTheNextLevelOnlyFromTheHighestOpenOneAndCapsAtTwentyFive) {
  struct Case {
    int totalLevels, selected, wantTotal, wantUnlock;
  } cases[] = {{1, 0, 2, 3}, {5, 2, 5, 0}, {24, 23, 25, 26}, {25, 24, 25, 26}};
  // All 25 levels must exist, because a selected index beyond the catalogue falls back to the
  // first level.
  std::vector<LevelSpec> levels(25, LevelSpec{.target = 1, .reward = 50, .terrorists = 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    prefs().DeleteAll();
    prefs().SetInt("TotalLevels", c.totalLevels);
    startLevel(levels, c.selected);
    kill("/Levels/Level" + std::to_string(c.selected) + "/T0");
    // Shows the pending win at once, which saves waiting out the slow motion.
    healthReport(80);
    EXPECT_EQ(prefs().GetInt("TotalLevels"), c.wantTotal);
    EXPECT_EQ(prefs().GetInt("unLockLevels"), c.wantUnlock);
    EXPECT_EQ(prefs().GetInt("TotalCash"), 50);
  }
}

// Index 3 leads to 4, and index 24, the last of 25, leads back to 0.
TEST_F(GameTest, ContinueStoresTheNextLevelAndWrapsToZeroAfterTheLast) {
  struct Case {
    int totalLevels, selected, want;
  } cases[] = {{10, 3, 4}, {25, 24, 0}};
  std::vector<LevelSpec> levels(25, LevelSpec{.target = 1, .terrorists = 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    prefs().SetInt("TotalLevels", c.totalLevels);
    startLevel(levels, c.selected);
    kill("/Levels/Level" + std::to_string(c.selected) + "/T0");
    healthReport(80);
    engine.world().findComponent<GameplayController>()->OnContinueePressed();
    // The button only asks for the scene; the change is visible after a frame.
    frames(1);
    EXPECT_EQ(prefs().GetInt("SelectedLevel"), c.want);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    // Continue and Home both end in scene 1, so this flag is what tells them apart: true here,
    // false after Home.
    EXPECT_TRUE(GameplayController::next);
  }
}

TEST_F(GameTest, HomeFromAnUnfinishedLevelOpensTheMenuWithARunningClock) {
  startLevel({{.target = 2}});
  auto* c = engine.world().findComponent<GameplayController>();
  // Pausing first sets the time scale to 0. Home has to restore it, or the menu would open with
  // game time standing still.
  c->GamePause();
  c->OnHomePressed();
  frames(1);
  EXPECT_EQ(engine.scenes().activeIndex(), 1);
  EXPECT_FALSE(GameplayController::next);
  EXPECT_EQ(engine.clocks().timeScale, 1.0);
}

// GamePause is a toggle: the first call of a round pauses and the second resumes. The three ad
// messages of the level start are checked and then cleared, so that what remains belongs to the
// pauses alone.
TEST_F(GameTest, EveryPauseShowsTheBannerAndAnInterstitialAndEveryResumePreloads) {
  startLevel({{.target = 2}});
  EXPECT_THAT(adMessages(), ElementsAre("BannerController.hideBanner", "AdsController.LoadAd",
                                        "AdsController.LoadAd_Rewards"));
  adMessages().clear();
  logged("");
  auto* c = engine.world().findComponent<GameplayController>();
  for (int round = 0; round < 2; ++round) {
    c->GamePause();
    EXPECT_EQ(engine.clocks().timeScale, 0.0);
    // The clock stops within the call itself, while the state and the panel are read one frame
    // later.
    frames(1);
    EXPECT_EQ(manager().gameState, GameState::Paused);
    EXPECT_TRUE(active("/Panels/Pause"));
    c->GamePause();
    EXPECT_EQ(engine.clocks().timeScale, 1.0);
    EXPECT_EQ(manager().gameState, GameState::Gameplay);
    EXPECT_FALSE(active("/Panels/Pause"));
  }
  const std::vector<std::string> round = {"BannerController.showBanner", "AdsController.ShowAd",
                                          "BannerController.hideBanner", "AdsController.LoadAd",
                                          "AdsController.LoadAd_Rewards"};
  // Order matters as well as content: each round must give the two show messages of the pause and
  // then the three of the resume, ten messages in all.
  std::vector<std::string> twice = round;
  twice.insert(twice.end(), round.begin(), round.end());
  EXPECT_EQ(adMessages(), twice);
  EXPECT_EQ(logged("analytics: SA Pause").size(), 2u);
}

TEST_F(GameTest, LosingTheWindowPausesALevelInPlayButNotAFinishedOne) {
  startLevel({{.target = 1, .terrorists = 1}});
  auto* c = engine.world().findComponent<GameplayController>();
  Input::requestPause();
  frames(1);
  EXPECT_TRUE(c->gamePaused);
  EXPECT_EQ(engine.clocks().timeScale, 0.0);
  // Resumes, so that the kill and the report below finish a running level.
  c->GamePause();
  kill("/Levels/Level0/T0");
  healthReport(50);
  Input::requestPause();
  frames(1);
  EXPECT_FALSE(c->gamePaused);
  // Once the level is finished, a direct call must be refused just like the request that came
  // through the input.
  c->GamePause();
  EXPECT_FALSE(c->gamePaused);
  EXPECT_FALSE(active("/Panels/Pause"));
}

TEST_F(GameTest, LosingFocusPausesOnceAndComingBackLeavesThePausePanelUp) {
  Input::requestPause();  // asked while no level runs: not kept for the next one
  startLevel({{.target = 1, .terrorists = 1}});
  auto* c = engine.world().findComponent<GameplayController>();
  // Gives a request left over from before the start two frames in which to show itself.
  frames(2);
  ASSERT_FALSE(c->gamePaused);
  logged("");
  // Three frames follow each change of focus, so a second route to the same pause would have time
  // to toggle it off again.
  auto focus = [&](bool on) {
    Input::injectFocus(on);
    Input::beginFrame();
    frames(3);
  };
  focus(false);
  EXPECT_TRUE(c->gamePaused);
  EXPECT_TRUE(active("/Panels/Pause"));
  EXPECT_EQ(logged("analytics: SA Pause").size(), 1u) << "one pause, not one per route";
  focus(true);
  EXPECT_TRUE(c->gamePaused) << "the player resumes from the panel";
  focus(false);  // leaving again while paused must not toggle the pause off
  EXPECT_TRUE(c->gamePaused);
  EXPECT_TRUE(logged("analytics: SA Pause").empty());
}

// An ordinary pause sets the state to Paused and a resume sets it to Gameplay. During the final
// slow motion neither may overwrite Completed, and the result must still arrive and pay 120 once.
TEST_F(GameTest, PausingDuringTheFinalSlowMotionKeepsTheWin) {
  prefs().SetInt("TotalLevels", 1);
  startLevel({{.target = 1, .reward = 120, .terrorists = 1}, {}});
  kill("/Levels/Level0/T0");
  auto* c = engine.world().findComponent<GameplayController>();
  c->GamePause();
  frames(1);
  EXPECT_EQ(manager().gameState, GameState::Completed);
  c->GamePause();
  EXPECT_EQ(manager().gameState, GameState::Completed);
  advanceReal(3.1);
  EXPECT_TRUE(active("/Panels/Complete"));
  EXPECT_EQ(prefs().GetInt("TotalCash"), 120);
}

TEST_F(GameTest, ActivatingALevelShowsOnlyItsLayoutAndPlacesThePlayer) {
  // The spec for index 1 sets only the number of terrorists, so the reward of 250 checked below is
  // the fixture's default.
  startLevel({{}, {.terrorists = 4}, {}}, 1);
  EXPECT_FALSE(active("/Levels/Level0"));
  EXPECT_TRUE(active("/Levels/Level1"));
  EXPECT_FALSE(active("/Levels/Level2"));
  EXPECT_EQ(at("/Player")->position(), at("/Levels/Level1/Start")->position());
  EXPECT_EQ(text("/HUD/Alive"), "4");
  EXPECT_EQ(text("/Panels/Objective/Text"), "Clear sector 1");
  EXPECT_EQ(text("/Panels/Objective/Reward"), "250");
}

// Index 31 does not exist in a catalogue of two, so level 0 is played. The different rewards
// reveal which level a part has used: a win must show 250 and not 400, a loss half of 250, which
// is 125, and the analytics line counts from one, so index 0 is reported as No1.
TEST_F(GameTest, AStoredLevelNumberOutsideTheCatalogueFallsBackToTheFirstLevelAndEveryPartSaysSo) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    startLevel({{.target = 1, .reward = 250, .terrorists = 1}, {.reward = 400}}, 31);
    EXPECT_TRUE(active("/Levels/Level0"));
    EXPECT_FALSE(active("/Levels/Level1"));
    EXPECT_EQ(prefs().GetInt("SelectedLevel"), 0) << "the level that plays is the one saved";
    logged("");
    if (win) {
      kill("/Levels/Level0/T0");
      advanceReal(3.2);
      EXPECT_EQ(text("/Panels/Complete/Cash"), "250");
      EXPECT_THAT(logged("analytics: Level completed No"), ElementsAre(::testing::HasSubstr("Level completed No1")));
    } else {
      healthReport(0);
      EXPECT_EQ(text("/Panels/Failed/Cash"), "125");
    }
  }
}

// keepPersistent lets the first catalogue live on into the second start. After one frame a single
// catalogue is left, and level 0 still pays 10 rather than the 20 of the later one.
TEST_F(GameTest, ALaterCatalogueRemovesItselfAndTheFirstKeepsServing) {
  startLevel({{.reward = 10}});
  GameData* first = GameData::Instance();
  startLevel({{.reward = 20}, {}}, 0, true, true, /*keepPersistent=*/true);
  frames(1);
  EXPECT_EQ(GameData::Instance(), first);
  EXPECT_EQ(engine.world().findComponents<GameData>().size(), 1u);
  EXPECT_EQ(GameData::Instance()->getSelectedLevel(0, 0).reward, 10);
}

}  // namespace
}  // namespace pd::test
