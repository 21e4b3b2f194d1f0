#pragma once
#include "engine/core/System.h"

namespace pd {

/// Feeds the desktop mapping into the on-screen controls after the interface has handled the frame's
/// touches and before any component's frame, so the game sees keys and touches in the same frame.
class ControlsSystem : public System {
 public:
  static constexpr int kOrder = -80;
  int order() const override { return kOrder; }
  void beforeFrame() override;
};

}  // namespace pd
