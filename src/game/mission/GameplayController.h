#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/mission/Level.h"
#include "game/mission/LevelDesing.h"

#include <vector>

namespace pd {

class AudioSource;
class UiImage;
class SoundController;
class Text;

/// Runs one level of the gameplay scene from load to result: activates the chosen layout and places the
/// player, keeps the head-up counters, turns hits into the health bar, shows the result panels, pays the
/// reward and opens the next level, pauses and resumes, and teaches the controls on the first level.
class GameplayController : public Component {
  PD_COMPONENT(GameplayController)
 public:
  bool a = true;  ///< an interstitial is due at the next pause
  Ref<SoundController> soundController;
  Ref<AudioSource> BulletHit;
  Ref<SceneObject> BloodImg;
  Ref<Text> CashTExt;
  int Targets = 0;
  Ref<Text> Alive;
  Ref<Text> Kills;
  Ref<Text> TotalKills;
  Ref<SceneObject> enimiDeadReward;
  Ref<Text> gamePlayReward;
  std::vector<Ref<SceneObject>> Environments;
  int gameplayRewaded = 0;
  Ref<Text> TargetTxt;
  Ref<Text> ScoreTxt;
  Ref<UiImage> PlayerHealthBar;
  Ref<SceneObject> Player;
  Level _selectedLevel;
  int SelectedLevel = 0;
  bool Testing = false;
  Ref<SceneObject> _tutorialPanel;
  bool isTutorial = false;
  Ref<SceneObject> _levelObjectivePanel;
  Ref<SceneObject> _levelComplete;
  Ref<SceneObject> _levelFailed;
  Ref<SceneObject> _levelPaused;
  bool gamePaused = false;
  std::vector<LevelDesing> AllLevels;
  std::vector<Ref<SceneObject>> camStartPos;
  Ref<SceneObject> lvlStartCam;
  Ref<SceneObject> joyStick, ZoomBtn, fireBtn, jumpBtn, ChangeWeaponbtn, granadeBtn;
  Ref<SceneObject> SwipeTouch, PressFire, PressZoom, ChangeWeapon, PressJump, PressGrenade;
  /// Controls the tutorial does not teach (crouch, reload): hidden with the others while it runs, so only
  /// the control being taught shows, and back with the joystick at its end.
  std::vector<Ref<SceneObject>> untaughtControls;

  // Shared across scene loads for the whole run of the game.
  static inline bool updateCall = false;   ///< the head-up counters need a refresh
  static inline int deadCounter = 0;       ///< terrorists still alive
  static inline bool touchPressed = false; ///< a look swipe happened (tutorial)
  static inline bool noAcess = false;      ///< stop reporting look swipes
  static inline bool next = false;         ///< the menu is entered from a finished level

  void StartGame();
  void ShowLevelObjective();
  void ActivateLevel(int sLevel);
  /// Health bar and hit effects for a hit leaving `h` hit points; 0.9 or less shows the failed panel.
  void SetPlayerHealth(float h);
  void Delay();
  void updateTargetTxt(int t, int totalTarget);
  void updateScoreTxt(int score);
  void LevelFailed();
  void LevelCompleted();
  /// Pauses, or resumes when paused.
  void GamePause();
  /// The window was left or a pause was asked for: pauses a level still being fought, as its pause button does.
  void pauseOnLeaving();
  void OnContinueePressed();
  void OnReplayPressed();
  void OnHomePressed();
  void ShowTutorial();
  void levelObjective_Off() {}

  // The control tutorial of the first level.
  void tutorialStart();
  void SwipeTouchPress();
  void PressFireBtn();
  void PressZoomBtn();
  void ChangeWeaponButton();
  void PressGeranadeBtn();
  void PressJumpBtn();
  Routine WaitSwipeTouchPress();
  Routine WaitPressFireBtn();
  Routine WaitPressZoomBtn();
  Routine WaitChangeWeaponButton();
  Routine WaitPressGeranadeBtn();
  Routine WaitPressJumpBtn();
  Routine grenadeDisable();
  /// The tutorial keeps the grenade button hidden from its start until its grenade step shows it.
  bool grenadeButtonHeld() const { return grenadeHeld_; }

  void onCreated() override;
  void onStart() override;
  void onFrame() override;

 private:
  /// One tutorial step: runs `routine` the first time `key` is reached on level 0.
  void tutorialStep(const char* key, Routine (GameplayController::*routine)());
  Routine stepRoutine(Ref<SceneObject> prompt, Ref<SceneObject> nextPrompt, Ref<SceneObject> nextControl);
  /// Level count of mission 0 (0 without a catalogue).
  static int levelCount();
  /// Most levels a player can have open, whatever the catalogue holds; "unLockLevels" is one more.
  static constexpr int kMaxOpenLevels = 25;
  static constexpr int kMaxUnlockLevels = kMaxOpenLevels + 1;
  void leaveLevel(int buildIndex);
  bool resultShown_ = false;  // the complete or failed panel is up: the level's course is over
  int rewardedKills_ = 0;     // the kills the bonus figure has counted
  bool grenadeHeld_ = false;  // the tutorial holds the grenade button back
};

}  // namespace pd
