#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Gives every button under its object the interface click, so no tap in the menu goes unheard: the store's
/// buy and video buttons, the tabs, the level discs and the outside pages as much as the panel switches.
/// A button whose own operation already clicks is heard once (the sound controller plays one interface
/// click a frame). Buttons are hooked on the first frame, after every start has bound its own listeners,
/// hidden ones included.
class ButtonClickSounds : public Component {
  PD_COMPONENT(ButtonClickSounds)
 public:
  void onFrame() override;

 private:
  bool hooked_ = false;
};

}  // namespace pd
