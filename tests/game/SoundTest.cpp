/*
 * Checks which sounds are played, by running a level or the settings popup and reading the log of
 * played sounds. The two switches are stored inverted: 0 in IsSoundOn or IsMusicOn means on and 1
 * means off, so empty preferences leave everything audible.
 */
#include "GameFixture.h"

#include "game/frontend/SettingsPopUp.h"
#include "game/frontend/SoundController.h"
#include "game/mission/GameplayController.h"

namespace pd::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The level_complete sound is a one-shot but follows the music switch: with music off it is silent
// along with the level music, while the reward sound still plays. With sound off only the reward
// is lost.
TEST_F(GameTest, ResultSoundsFollowTheMusicSwitchAndTheRewardSoundTheSoundSwitch) {
  struct Case {
    int soundOff, musicOff;
    bool music, complete, reward;
  } cases[] = {{0, 0, true, true, true}, {1, 0, true, true, false}, {0, 1, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.soundOff << c.musicOff);
    prefs().DeleteAll();
    prefs().SetInt("IsSoundOn", c.soundOff);
    prefs().SetInt("IsMusicOn", c.musicOff);
    // The counts below expect a single play, so the sounds of the previous round must be gone.
    audio.clearPlayedLog();
    startLevel({{.target = 1, .terrorists = 1}});
    kill("/Levels/Level0/T0");
    healthReport(70);
    // The reward sound comes later than the panel, and 5.1 seconds of game time are enough to
    // include it.
    advance(5.1);
    auto got = sounds();
    EXPECT_EQ(std::count(got.begin(), got.end(), "play music_ingame") == 1, c.music);
    EXPECT_EQ(std::count(got.begin(), got.end(), "oneshot level_complete") == 1, c.complete);
    EXPECT_EQ(std::count(got.begin(), got.end(), "oneshot reward") == 1, c.reward);
    // The level music is stopped before the completion sound.
    if (c.music) {
      auto stop = std::find(got.begin(), got.end(), "stop music_ingame");
      EXPECT_LT(stop - got.begin(), std::find(got.begin(), got.end(), "oneshot level_complete") - got.begin());
    }
  }
}

// Unlike a win, a loss leaves the level music running under its sound.
TEST_F(GameTest, FailingPlaysTheGameOverSoundOverTheLevelMusic) {
  startLevel({{.target = 2}});
  healthReport(0);
  frames(1);
  EXPECT_THAT(sounds(), Contains("oneshot game_over"));
  EXPECT_THAT(sounds(), Not(Contains("stop music_ingame")));
}

TEST_F(GameTest, TheSoundButtonTogglesAndClicksOnlyWhenSwitchedOn) {
  startLevel({{}});
  auto& popup = at("/Game")->addComponent<SettingsPopUp>();
  audio.clearPlayedLog();
  // The first press switches sound off and must be silent. The second switches it on again and is
  // heard, so the click has to be judged by the new setting, not the old one.
  popup.SoundBtnClick();
  frames(1);
  EXPECT_EQ(prefs().GetInt("IsSoundOn"), 1);
  EXPECT_THAT(sounds(), Not(Contains("oneshot click")));
  popup.SoundBtnClick();
  frames(1);
  EXPECT_EQ(prefs().GetInt("IsSoundOn"), 0);
  EXPECT_THAT(sounds(), Contains("oneshot click"));
  popup.MusicBtnClick();
  EXPECT_EQ(prefs().GetInt("IsMusicOn"), 1);
  popup.MusicBtnClick();
  frames(1);
  EXPECT_EQ(prefs().GetInt("IsMusicOn"), 0);
  // Switching music back on starts the menu track, even though a level is loaded here.
  EXPECT_THAT(sounds(), Contains("play music_menu"));
}

// The controller kept from the first start must remain the only one, and the later level's
// gameplay controller has to be wired to it.
TEST_F(GameTest, ALookupInALaterSceneFindsTheSurvivingSoundController) {
  startLevel({{}});
  SoundController* first = SoundController::instance();
  ASSERT_NE(first, nullptr);
  startLevel({{}}, 0, true, true, /*keepPersistent=*/true);
  EXPECT_EQ(SoundController::find(), first);
  EXPECT_EQ(engine.world().findComponents<SoundController>().size(), 1u);
  EXPECT_EQ(engine.world().findComponent<GameplayController>()->soundController.get(), first);
}

}  // namespace
}  // namespace pd::test
