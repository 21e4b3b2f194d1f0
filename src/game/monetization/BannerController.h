#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Makes and removes the one banner object from a template, on the scene object named "BannerController".
/// It lives across scene loads; a duplicate brought by a later scene removes itself.
class BannerController : public Component {
  PD_COMPONENT(BannerController)
 public:
  /// The banner template; it carries FB_Banner.
  Ref<SceneObject> Banner;
  /// The live banner made from the template, if any.
  Ref<SceneObject> newBanner;
  /// True while a banner has loaded and is shown (written by FB_Banner).
  static bool showingbanner;

  /// Makes a banner unless one exists.
  void showBanner();
  /// Removes the shown banner; a banner still loading, or one that failed, stays.
  void hideBanner();

  /// The live controller, if any.
  static BannerController* instance();

  void onCreated() override;
  void onDestroyed() override;
};

}  // namespace pd
