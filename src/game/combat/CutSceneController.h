#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace pd {

class RemoveableScript;

/// The parachute intro's timing: 25 s after the start a fade shows a copy of the flying helicopter over the
/// chosen level's drop point with the Jump button; Jump drops the jumper on a real physics body into free fall,
/// the parachute opens on its button or by itself 21.4 s after Jump, and Skip (offered from the second intro
/// on, never on level 0) goes straight to "Loading 1".
class CutSceneController : public Component {
  PD_COMPONENT(CutSceneController)
 public:
  std::vector<Ref<SceneObject>> playerPositions;  ///< drop point per level number
  Ref<SceneObject> flyHelicopter;                 ///< the flying helicopter copied over the drop point
  Ref<SceneObject> fadeImage;
  Ref<SceneObject> helicopterCamera;
  Ref<SceneObject> helicopter;
  Ref<SceneObject> camera1;
  Ref<SceneObject> jumpButton;
  Ref<SceneObject> openParachuteBtn;
  Ref<SceneObject> skipButton;
  Ref<SceneObject> boost;
  Ref<SceneObject> parachutePlayer;
  Ref<SceneObject> heliBase;
  Ref<SceneObject> levelFailedPanel;
  bool openParachuteClick = false;
  int selectedLevel = 0;

  /// Seconds from the start to the drop point, and from Jump to the parachute opening by itself.
  static constexpr double kFlight = 25.0;
  static constexpr double kAutoOpen = 0.4 + 1.0 + 20.0;

  void onStart() override;
  void jumpNow();
  void openParachuteButton();
  void parachuteController();
  void SkipButton();
  /// The boost button's press and release, handed to the jumper that was dropped (a copy the scene cannot name).
  void boostPressed();
  void boostReleased();

  /// The drop point used for a level number: its entry, or entry 0 (logged) when there is none.
  SceneObject* dropPoint(int level) const;

 private:
  Routine flight();
  Routine jump();
  RemoveableScript* jumperScript() const;
  Ref<SceneObject> jumper_;
  Ref<SceneObject> doorView_;  // child 2 of the helicopter, switched off as the free fall begins
  bool jumped_ = false;
};

}  // namespace pd
