#pragma once
#include "engine/core/System.h"

namespace pd {

/// Tells the player, over every screen, when progress is not being saved (the save file is locked by
/// another copy of the game, cannot be written, or cannot be opened at all): a small banner at the top.
class SaveNotice : public System {
 public:
  /// Just before the frame is drawn, after the interface has filled the overlay.
  int order() const override { return 990; }
  void render() override;
};

}  // namespace pd
