/*
 * Takes one level from its choice to its result panel. onCreated settles which level plays, copies
 * its data and lays out the scene; onStart relies on that when it hands the level to GameManager,
 * counts the enemies and installs the pause handler. During play onFrame turns raised static flags
 * into counter text, while GameManager passes in health and target counts directly. resultShown_
 * lets just the first of LevelFailed and LevelCompleted take effect, and both tell GameManager
 * that the result is out. Continue, Replay and Home all leave through leaveLevel.
 */
#include "game/mission/GameplayController.h"
#include "engine/core/Registry.h"
#include "game/core/SceneIndex.h"
#include "game/core/PrefKeys.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Show.h"
#include "engine/input/Input.h"
#include "engine/os/OS.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/InputControl.h"
#include "game/combat/TerroristAI.h"
#include "game/core/WeaponEquipper.h"
#include "game/frontend/SoundController.h"
#include "game/mission/GameData.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelObjective.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"

#include <algorithm>
#include <string>

namespace pd {

PD_REGISTER(GameplayController) {
  r.PD_FIELD(GameplayController, a)
      .PD_FIELD(GameplayController, soundController)
      .PD_FIELD(GameplayController, BulletHit)
      .PD_FIELD(GameplayController, BloodImg)
      .PD_FIELD(GameplayController, CashTExt)
      .PD_FIELD(GameplayController, Targets)
      .PD_FIELD(GameplayController, Alive)
      .PD_FIELD(GameplayController, Kills)
      .PD_FIELD(GameplayController, TotalKills)
      .PD_FIELD(GameplayController, enimiDeadReward)
      .PD_FIELD(GameplayController, gamePlayReward)
      .PD_FIELD(GameplayController, Environments)
      .PD_FIELD(GameplayController, gameplayRewaded)
      .PD_FIELD(GameplayController, TargetTxt)
      .PD_FIELD(GameplayController, ScoreTxt)
      .PD_FIELD(GameplayController, PlayerHealthBar)
      .PD_FIELD(GameplayController, Player)
      .PD_FIELD(GameplayController, _selectedLevel)
      .PD_FIELD(GameplayController, SelectedLevel)
      .PD_FIELD(GameplayController, Testing)
      .PD_FIELD(GameplayController, _tutorialPanel)
      .PD_FIELD(GameplayController, isTutorial)
      .PD_FIELD(GameplayController, _levelObjectivePanel)
      .PD_FIELD(GameplayController, _levelComplete)
      .PD_FIELD(GameplayController, _levelFailed)
      .PD_FIELD(GameplayController, _levelPaused)
      .PD_FIELD(GameplayController, gamePaused)
      .PD_FIELD(GameplayController, AllLevels)
      .PD_FIELD(GameplayController, camStartPos)
      .PD_FIELD(GameplayController, lvlStartCam)
      .PD_FIELD(GameplayController, joyStick)
      .PD_FIELD(GameplayController, ZoomBtn)
      .PD_FIELD(GameplayController, fireBtn)
      .PD_FIELD(GameplayController, jumpBtn)
      .PD_FIELD(GameplayController, ChangeWeaponbtn)
      .PD_FIELD(GameplayController, granadeBtn)
      .PD_FIELD(GameplayController, SwipeTouch)
      .PD_FIELD(GameplayController, PressFire)
      .PD_FIELD(GameplayController, PressZoom)
      .PD_FIELD(GameplayController, ChangeWeapon)
      .PD_FIELD(GameplayController, PressJump)
      .PD_FIELD(GameplayController, PressGrenade)
      .PD_FIELD(GameplayController, untaughtControls)
      .staticField("updateCall", &GameplayController::updateCall)
      .staticField("deadCounter", &GameplayController::deadCounter)
      .staticField("touchPressed", &GameplayController::touchPressed)
      .staticField("noAcess", &GameplayController::noAcess)
      .staticField("next", &GameplayController::next)
      .op("StartGame", &GameplayController::StartGame)
      .op("ShowLevelObjective", &GameplayController::ShowLevelObjective)
      .op("ActivateLevel", &GameplayController::ActivateLevel)
      .op("SetPlayerHealth", &GameplayController::SetPlayerHealth)
      .op("Delay", &GameplayController::Delay)
      .op("updateScoreTxt", &GameplayController::updateScoreTxt)
      .op("LevelFailed", &GameplayController::LevelFailed)
      .op("LevelCompleted", &GameplayController::LevelCompleted)
      .op("GamePause", &GameplayController::GamePause)
      .op("OnContinueePressed", &GameplayController::OnContinueePressed)
      .op("OnReplayPressed", &GameplayController::OnReplayPressed)
      .op("OnHomePressed", &GameplayController::OnHomePressed)
      .op("ShowTutorial", &GameplayController::ShowTutorial)
      .op("levelObjective_Off", &GameplayController::levelObjective_Off)
      .op("tutorialStart", &GameplayController::tutorialStart)
      .op("SwipeTouchPress", &GameplayController::SwipeTouchPress)
      .op("PressFireBtn", &GameplayController::PressFireBtn)
      .op("PressZoomBtn", &GameplayController::PressZoomBtn)
      .op("ChangeWeaponButton", &GameplayController::ChangeWeaponButton)
      .op("PressGeranadeBtn", &GameplayController::PressGeranadeBtn)
      .op("PressJumpBtn", &GameplayController::PressJumpBtn);
}

namespace {
// A text the scene has not bound is skipped, so callers need no check of their own.
void write(const Ref<Text>& t, const std::string& s) {
  if (auto* p = t.get()) p->setText(s);
}
}  // namespace

int GameplayController::levelCount() {
  GameData* data = GameData::Instance();
  // Both checks must come before getSelectedMission(0), which requires that mission 0 exists. The
  // 0 returned here is what callers use to stay away from the catalogue.
  if (!data || data->Missions.empty()) return 0;
  return int(data->getSelectedMission(0).Levels.size());
}

void GameplayController::onCreated() {
  pref::Tutorial.ensure();
  // With Testing set, the number held in the component picks the level and the saved one is not
  // read here.
  if (!Testing) SelectedLevel = pref::SelectedLevel.get();
  int count = levelCount();
  if (count > 0 && (SelectedLevel < 0 || SelectedLevel >= count)) {
    // A stored number outside the catalogue (an edited or stale store) plays the first level.
    log::warn("saved level {} is not in the catalogue of {} levels; playing level 0", SelectedLevel, count);
    SelectedLevel = 0;
    // Saved too, so the panels, the unlock, Continue and the analytics all speak of the level that plays.
    if (!Testing) pref::SelectedLevel.set(0);
  }
  // Without a catalogue _selectedLevel keeps its default values. It has to be filled before
  // StartGame, because the objective panel reads its text and reward.
  if (count > 0) _selectedLevel = GameData::Instance()->getSelectedLevel(0, SelectedLevel);
  StartGame();
}

void GameplayController::StartGame() {
  // next is static and outlives the scene, so the value left by a previously finished level must
  // be cleared here.
  next = false;
  ShowLevelObjective();
  ActivateLevel(SelectedLevel);
}

void GameplayController::ShowLevelObjective() {
  show(_levelObjectivePanel, true);
  if (auto* panel = _levelObjectivePanel.get())
    if (auto* objective = panel->getComponent<LevelObjective>())
      objective->setObjectivePanel(_selectedLevel.getObjective(), std::to_string(_selectedLevel.getReward()),
                                   SelectedLevel);
}

void GameplayController::ActivateLevel(int sLevel) {
  // Each layout is visited so that the others are hidden as the chosen one is shown. An index that
  // matches none hides them all and leaves the player where it stands.
  for (int i = 0; i < int(AllLevels.size()); ++i) {
    const LevelDesing& design = AllLevels[size_t(i)];
    if (i != sLevel) {
      show(design.LevelObj, false);
      continue;
    }
    show(design.LevelObj, true);
    bool sniper = levelCount() > 0 && GameData::Instance()->getSelectedLevel(0, SelectedLevel).isSniperLevel;
    if (auto* bridge = Engine::current().world().findComponent<InputControl>(true)) bridge->enableJoystick(!sniper);
    // Sniper levels take the joystick away and equip weapon 7 with the bullet count of this
    // layout; other levels keep the weapon already in hand.
    if (sniper)
      if (auto* weapons = Engine::current().world().findComponent<WeaponEquipper>(true))
        weapons->setWeapon(7, design.SniperBullets);
    // The start pose is optional: without one the player keeps its position and rotation from the
    // scene.
    if (auto* player = Player.get(); player && design.PlayerStartPose) {
      player->setPosition(design.PlayerStartPose->position());
      player->setRotation(design.PlayerStartPose->rotation());
    }
  }
}

void GameplayController::onStart() {
  Monotization::HideBannerAd();
  // Counted by tag when the level starts, so an enemy added later is not in Targets or in the
  // starting value of deadCounter.
  Targets = int(Engine::current().world().findAllWithTag("terrorist").size());
  write(Alive, std::to_string(Targets));
  Monotization::LoadAds();
  if (auto* gm = GameManager::instance()) gm->setCurrentLevel(_selectedLevel);
  soundController = SoundController::find();
  if (auto* s = soundController.get()) s->InGamePlay();
  // Raised so that the first frame fills the counters without waiting for a kill.
  updateCall = true;
  deadCounter = Targets;
  tutorialStart();
  // Leaving the window (or the phone's home button, or the pause key) pauses the level the moment it happens.
  // A request made while no level runs is not kept for the next one.
  Input::setPauseHandler([self = Ref<GameplayController>(this)] {
    if (auto* c = self.get()) c->pauseOnLeaving();
  });
}

// GamePause is a toggle, so these checks matter: without the gamePaused test, leaving the window
// during a pause would resume the level.
void GameplayController::pauseOnLeaving() {
  // A paused, won or lost level, and one whose clock is stopped, stay as they are.
  if (gamePaused || resultShown_) return;
  // After the last needed kill the state is already Completed though no panel is up yet, so
  // resultShown_ alone would not catch this case.
  if (auto* gm = GameManager::instance(); gm && gm->gameState != GameState::Gameplay) return;
  if (Engine::current().clocks().timeScale <= 0) return;
  GamePause();
}

void GameplayController::onFrame() {
  // Swipes count for the tutorial on level 0 alone; the flag is lowered after use so that one
  // swipe gives one call.
  if (SelectedLevel == 0 && touchPressed) {
    SwipeTouchPress();
    touchPressed = false;
    noAcess = true;
  }
  if (updateCall) {
    // A reward is paid only in a frame where updateCall is also up; otherwise giveReward stays
    // raised and waits. If Mykills goes from 3 to 5 before this runs, 2 times 100 is added. A
    // raised flag with no change in the count still pays 100.
    if (TerroristAI::giveReward) {
      // 100 a death: deaths in one frame (one grenade, two terrorists) raise the flag once but count each.
      gameplayRewaded += 100 * std::max(1, TerroristAI::Mykills - rewardedKills_);
      // Stores the count already paid for, so the next reward covers just the kills after it.
      rewardedKills_ = TerroristAI::Mykills;
      write(gamePlayReward, std::to_string(gameplayRewaded));
      TerroristAI::giveReward = false;
    }
    write(Alive, std::to_string(deadCounter));
    write(Kills, std::to_string(TerroristAI::Mykills));
    write(CashTExt, std::to_string(_selectedLevel.getReward()));
    updateCall = false;
    log::debug("update call");
  }
}

void GameplayController::SetPlayerHealth(float h) {
  float fraction = h / 100.0f;
  log::debug("{}Remaining Health", fraction);
  if (auto* hit = BulletHit.get()) hit->Play();
  show(BloodImg, true);
  invoke("Delay", 0.5f);
  if (auto* bar = PlayerHealthBar.get()) bar->setFillAmount(fraction);
  // A hit leaving 1 point gives 0.01 and play goes on, while 0.5 gives 0.005 and fails the level
  // here, although GameManager's own test waits for 0.
  if (double(fraction) <= 0.009) {
    log::debug("LevelFailed");
    LevelFailed();
  }
}

// Ends the two hit effects that SetPlayerHealth starts. It is scheduled there by its name as a
// string, so a rename must reach that string too.
void GameplayController::Delay() {
  if (auto* hit = BulletHit.get()) hit->Stop();
  show(BloodImg, false);
}

void GameplayController::updateTargetTxt(int t, int totalTarget) {
  (void)totalTarget;
  // Kills past the target (a grenade taking two when one was needed) leave none to go, not minus one.
  write(TargetTxt, std::to_string(std::max(t, 0)));
}

void GameplayController::updateScoreTxt(int score) { write(ScoreTxt, std::to_string(score)); }

void GameplayController::LevelFailed() {
  GameManager* gm = GameManager::instance();
  // A win already earned stands (the player fell after the last needed kill), and a level ends only once.
  if (resultShown_ || (gm && gm->gameState == GameState::Completed)) return;
  resultShown_ = true;
  // SetPlayerHealth can come here directly, without CheckGameStatus, so GameManager must be told;
  // otherwise it would still count the result as open.
  if (gm) {
    gm->gameState = GameState::Failed;
    gm->resultReported = true;
  }
  OS::Vibrate();
  show(_levelFailed, true);
  if (auto* s = soundController.get()) s->GameOverSound();
}

void GameplayController::LevelCompleted() {
  if (resultShown_) return;
  resultShown_ = true;
  if (auto* gm = GameManager::instance()) gm->resultReported = true;
  // Levels are stored from 0 but logged from 1, so level 0 is reported as No1.
  FbLogger::Instance().logEvent("Level completed No" + std::to_string(SelectedLevel + 1));
  if (auto* s = soundController.get()) s->StopMusicPlay();
  OS::Vibrate();
  log::debug("LevelCompelte");
  // Opens a level only when the one just won is the last open one. With 3 open and level 2 won, 3
  // - 2 is 1, so TotalLevels becomes 4 and unLockLevels 5. Winning level 0 again gives 3 and opens
  // nothing.
  if (pref::TotalLevels.get() - pref::SelectedLevel.get() == 1) {
    pref::TotalLevels.set(pref::TotalLevels.get() + 1);
    pref::unLockLevels.set(pref::TotalLevels.get() + 1);
    int count = levelCount();
    // Keeps the number of open levels within the catalogue.
    if (pref::TotalLevels.get() >= count) pref::TotalLevels.set(count);
  }
  // The reward is added on each win, replays of an old level included.
  pref::TotalCash.set(pref::TotalCash.get() + _selectedLevel.getReward());
  show(_levelComplete, true);
  Monotization::ShowBannerAd();
  next = true;
  if (auto* s = soundController.get()) s->GameComplete();
  write(TotalKills, std::to_string(TerroristAI::Mykills));
  // Applies the fixed limit last, over the values written above. With 25 levels in the catalogue,
  // winning level 24 first gives an unLockLevels of 27; that is over 26, so the pair is stored as
  // 25 and 26.
  if (pref::unLockLevels.get() > kMaxUnlockLevels) {
    pref::TotalLevels.set(kMaxOpenLevels);
    pref::unLockLevels.set(kMaxUnlockLevels);
  }
}

// Resuming stays possible after a result is shown, because a level paused at that moment still
// needs its clock started again.
void GameplayController::GamePause() {
  // Once a result panel is up the level is over: the pause key or button no longer opens the pause panel.
  if (resultShown_ && !gamePaused) return;
  OS::Vibrate();
  gamePaused = !gamePaused;
  if (gamePaused) {
    show(_levelPaused, true);
    Monotization::ShowBannerAd();
    // Cleared by this pause and set again on resume, so one pause makes at most one ad request.
    if (a) {
      FbLogger::Instance().logEvent("SA Pause");
      Monotization::ShowAds();
      a = false;
    }
    Time::setTimeScale(0);
  } else {
    show(_levelPaused, false);
    Monotization::HideBannerAd();
    Monotization::LoadAds();
    a = true;
    Time::setTimeScale(1);
    // Resuming returns to play only from the pause; a level already won or lost keeps its result.
    if (auto* gm = GameManager::instance(); gm && gm->gameState == GameState::Paused) gm->gameState = GameState::Gameplay;
  }
}

void GameplayController::OnContinueePressed() {
  // The win has already raised TotalLevels, so the next level passes the test: after level 2 with
  // 4 open, 3 is stored. After the last of 10, level 10 is not below 10 and the choice returns to
  // 0.
  int level = pref::SelectedLevel.get() + 1;
  if (level >= pref::TotalLevels.get()) level = 0;
  pref::SelectedLevel.set(level);
  next = true;
  leaveLevel(sceneIndex::Menu);
}

// The saved level number is left as it is, so the reloaded scene reads the same level again in
// onCreated.
void GameplayController::OnReplayPressed() { leaveLevel(sceneIndex::GamePlay); }

// Unlike Continue, Home does not advance the saved level.
void GameplayController::OnHomePressed() { leaveLevel(sceneIndex::Menu); }

void GameplayController::leaveLevel(int buildIndex) {
  // Leaving from the pause panel or during the final slow motion must not carry a stopped clock along.
  Time::setTimeScale(1);
  // The clock is restored before this call so that the next scene does not start at the old time
  // scale.
  Engine::current().scenes().load(buildIndex);
}

void GameplayController::ShowTutorial() { show(_tutorialPanel, true); }

}  // namespace pd
