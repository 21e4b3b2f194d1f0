#pragma once
#include "engine/core/SceneObject.h"
#include "game/core/SceneIndex.h"

namespace pd {

/// Loads a scene by build index: when a bound button calls Load, or by itself a while after it starts
/// (the short placeholder screens between the menu and a level).
class SceneLoader : public Component {
  PD_COMPONENT(SceneLoader)
 public:
  int buildIndex = sceneIndex::Menu;
  bool loadOnStart = false;  ///< load by itself once `delay` seconds have passed
  float delay = 1;

  /// Loads the scene at `buildIndex`, replacing this one.
  void Load();

  void onStart() override;
};

}  // namespace pd
