#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Puts its object on the scene's off-screen indicators while it is enabled (scene-authored targets).
class IndicatorTarget : public Component {
  PD_COMPONENT(IndicatorTarget)
 public:
  int kind = 0;  ///< 0 enemy, 1 pickup

  void onStart() override;
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace pd
