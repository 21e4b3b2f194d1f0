#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/mission/Level.h"

#include <string>
#include <vector>

namespace pd {

class AudioSource;

/// The grid level screen: highlights the level tapped (and, half a second after it opens, the last level
/// unlocked by "unlockNum"), and leaves for the main menu from its play button.
class LevelSlectionManager : public Component {
  PD_COMPONENT(LevelSlectionManager)
 public:
  std::string selectSound;
  Ref<AudioSource> audi;                     ///< looked up on this object when the screen starts
  std::vector<Ref<SceneObject>> imageButton;  ///< one highlight per level button
  static inline int indexLevel = 0;          ///< last unlocked level found by the refresh
  int firstUnlock = 0;
  bool once = true;                          ///< the refresh is still due
  Level _selectedLevel;                      ///< catalogue entry of the level last tapped

  /// Highlights level `any` alone.
  void LevelSelectionButtons(int any);
  /// Lets the start panel open on the level grid from now on, and loads the main menu.
  void PlayButton();

  void onStart() override;
  void onFrame() override;
  /// Leaving the screen ends a refresh still waiting; it starts again when the screen is back.
  void onDisabled() override { refreshStarted_ = false; }

 private:
  Routine refresh();
  bool refreshStarted_ = false;
};

}  // namespace pd
