#pragma once
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class AudioSource;

/// A dead body left in a level: plays one of its death cries and is removed a little later.
class TerroristDead : public Component {
  PD_COMPONENT(TerroristDead)
 public:
  Ref<AudioSource> Audios;               ///< the body's own sound emitter, looked up at start
  float deadTime = 3;                    ///< seconds until the body is removed
  std::vector<std::string> DeadSounds;   ///< one of them plays when the body appears

  void onStart() override;
};

}  // namespace pd
