#pragma once
#include "engine/core/Registry.h"

namespace pd {

/// The component on the persistent "AdNetworks" object: drives the simulated networks every frame, holds
/// the placeholder ad and the banner strip, and lets the driver or a debug control close the shown ad.
class AdKitHost : public Component {
  PD_COMPONENT(AdKitHost)
 public:
  /// Closes the shown ad as its close control does; false when the control has not appeared yet.
  bool closeAd();
  /// Whether a full-screen ad covers the game.
  bool showingAd() const;

  void onFrame() override;
};

}  // namespace pd
