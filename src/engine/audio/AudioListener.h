#pragma once

#include "engine/core/SceneObject.h"

namespace pd {

/// The ears of the game, on the camera: positional sounds are heard from this object's position and
/// orientation. With several, the first one enabled is used; with none, sounds are heard from the origin.
class AudioListener : public Component {
  PD_COMPONENT(AudioListener)
 public:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace pd
