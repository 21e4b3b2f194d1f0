#pragma once
#include "engine/core/SceneObject.h"

#include <string>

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
  /// Changes one network behaviour for this run, as "audience.interstitial.fill=0" (a QA and debug control);
  /// false when the key or value is refused.
  bool configure(const std::string& assignment);

  void onFrame() override;
};

}  // namespace pd
