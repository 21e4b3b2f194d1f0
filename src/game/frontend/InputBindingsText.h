#pragma once
#include "engine/core/Registry.h"

#include <string>

namespace pd {

/// Writes the player's controls (the keyboard, mouse and gamepad mapping of the settings) into the text on
/// its object, one action per line, for the settings panel. Read only: the settings file is where keys change.
class InputBindingsText : public Component {
  PD_COMPONENT(InputBindingsText)
 public:
  /// The lines shown, from the current settings.
  static std::string describe();

  void onStart() override;
};

}  // namespace pd
