#pragma once
#include "game/monetization/CrossPromoRotator.h"

namespace pd {

/// A button showing the square icon of one promoted app at a time.
class crossPromo_IconAd : public CrossPromoRotator {
  PD_COMPONENT(crossPromo_IconAd)
 public:
  /// Logs the click, then opens the shown app's store page when it has a package identifier.
  void BannerClick() override;

 protected:
  const std::string& pictureAddress() const override { return model.icon; }
};

}  // namespace pd
