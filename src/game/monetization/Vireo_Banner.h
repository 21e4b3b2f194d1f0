#pragma once
#include "game/monetization/Ibanner.h"

#include <string>

namespace pd {

/// The Vireo ad network's banner placement: it can only say whether a banner is ready.
class Vireo_Banner : public Ibanner {
 public:
  /// The Vireo placement that serves banners.
  std::string bannerPlacement = "banner";

  /// Not supported by this network's banner: writes an error line and does nothing.
  void loadBanner() override;
  /// Does nothing.
  void loadBanner(SceneObject& host);
  /// Asks for readiness and does nothing with the answer.
  void ShowBanner() override;
  /// Whether the banner placement is ready.
  bool hasBanner() override;
  /// Does nothing.
  void HideBanner() override;
};

}  // namespace pd
