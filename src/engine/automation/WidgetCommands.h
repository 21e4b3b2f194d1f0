#pragma once
#include "engine/automation/Answer.h"

#include <string>

namespace pd {

class SceneObject;

/// What the driver asks of the interface widgets and of touch input. The interface module supplies one;
/// without it the widget commands answer `error: no widget`.
class WidgetCommands {
 public:
  virtual ~WidgetCommands() = default;
  /// Clicks the button on `object` (press and release); an error when hidden or not interactable.
  virtual Answer tap(SceneObject& object) = 0;
  /// Presses the button on `object` and keeps it down.
  virtual Answer press(SceneObject& object) = 0;
  /// Releases the button on `object`.
  virtual Answer release(SceneObject& object) = 0;
  /// Moves the slider on `object` to `value`, firing its change event.
  virtual Answer slide(SceneObject& object, float value) = 0;
  /// The text shown by the widget on `object`, as a JSON string.
  virtual Answer text(SceneObject& object) = 0;
  /// Whether the widget on `object` takes input.
  virtual Answer interactable(SceneObject& object) = 0;
  /// The opacity the widget on `object` is drawn with, 0 to 1.
  virtual Answer opacity(SceneObject& object) = 0;
  /// The fill amount of the image on `object`, 0 to 1.
  virtual Answer fill(SceneObject& object) = 0;
  /// A raw touch: finger `id`, phase (began, moved, stationary, ended, canceled), screen position.
  virtual Answer touch(int id, const std::string& phase, float x, float y) = 0;
};

}  // namespace pd
