#pragma once
#include "engine/core/SceneObject.h"

#include <memory>

namespace pd {

class AudienceAdView;

/// The Audience Network banner on the banner template: loads when it starts, shows a 50-pixel strip at the
/// top of the screen once loaded, and takes it away when its object goes.
class FB_Banner : public Component {
  PD_COMPONENT(FB_Banner)
 public:
  /// The banner view, made by Load.
  std::shared_ptr<AudienceAdView> adView;
  /// The banner has loaded and is shown.
  bool showingad = false;

  /// Creates the banner view for the banner placement, tied to `host`, and loads it.
  void Load(SceneObject& host);
  /// Does nothing: the banner goes with its object.
  void HideBanner();
  /// Releases the banner view.
  void tryToDispose();

  void onCreated() override;
  void onStart() override;
  void onDestroyed() override;
};

}  // namespace pd
