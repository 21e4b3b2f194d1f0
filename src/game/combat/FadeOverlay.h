#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A full-screen overlay whose opacity follows the "opacity" curve of its animator's state (the fade to
/// black and back of the intro's cuts).
class FadeOverlay : public Component {
  PD_COMPONENT(FadeOverlay)
 public:
  void onLateFrame() override;
};

}  // namespace pd
