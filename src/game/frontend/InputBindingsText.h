#pragma once
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class Text;

/// Writes the player's controls (the keyboard, mouse and gamepad mapping of the settings) into the text on
/// its object, one action per line, for the settings panel; with a second column set, the lines are shared
/// between the two. Read only: the settings file is where keys change.
class InputBindingsText : public Component {
  PD_COMPONENT(InputBindingsText)
 public:
  Ref<Text> secondColumn;

  /// One line per action ("Fire: Left click / RT"), from the current settings.
  static std::vector<std::string> describe();

  void onStart() override;
};

}  // namespace pd
