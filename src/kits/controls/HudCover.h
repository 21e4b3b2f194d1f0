#pragma once
#include "engine/core/SceneObject.h"

#include <vector>

namespace pd {

/// Keeps play out of the way while a full-screen panel (objective, pause, result) is up: the panel dims
/// the view and the controls behind it, and what would show through or draw over it (tutorial prompts,
/// reward pop-ups, the kit's crosshair and scope, screen-edge markers) is hidden until it closes. It fades
/// the groups it is given to nothing and tells the HUD and markers through covered().
class HudCover : public Component {
  PD_COMPONENT(HudCover)
 public:
  /// The panels; any one shown covers play.
  std::vector<Ref<SceneObject>> panels;
  /// Objects with a panel group, faded out and made non-interactable while covered (their own shown flags
  /// are left alone).
  std::vector<Ref<SceneObject>> hide;

  /// Whether the scene's cover (the last one enabled) has a panel shown now.
  static bool covered();
  /// Whether one of this cover's panels is shown.
  bool anyShown() const;

  void onLateFrame() override;
  void onStart() override { onLateFrame(); }
  void onEnabled() override;
  void onDisabled() override;

 private:
  struct Authored {
    bool known = false;
    float alpha = 1.0f;
    bool interactable = true;
  };
  std::vector<Authored> authored_;  // the hidden groups' own settings
};

}  // namespace pd
