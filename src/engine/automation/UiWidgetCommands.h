#pragma once
#include "engine/automation/WidgetCommands.h"

namespace pd {

/// The widget commands on the engine's interface widgets and touch input; the driver's default.
class UiWidgetCommands final : public WidgetCommands {
 public:
  Answer tap(SceneObject& object) override;
  Answer press(SceneObject& object) override;
  Answer release(SceneObject& object) override;
  Answer slide(SceneObject& object, float value) override;
  Answer text(SceneObject& object) override;
  Answer interactable(SceneObject& object) override;
  Answer opacity(SceneObject& object) override;
  Answer fill(SceneObject& object) override;
  /// Queues the touch for the next frame, as a finger on the screen would arrive.
  Answer touch(int id, const std::string& phase, float x, float y) override;
};

}  // namespace pd
