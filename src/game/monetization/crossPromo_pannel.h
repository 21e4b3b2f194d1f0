#pragma once
#include "game/monetization/CrossPromoRotator.h"

namespace pd {

/// A wide panel showing the header picture of one promoted app at a time.
class crossPromo_pannel : public CrossPromoRotator {
  PD_COMPONENT(crossPromo_pannel)
 public:
  /// Opens the shown app's store page once the list has arrived and the app has a package identifier.
  void BannerClick() override;

 protected:
  const std::string& pictureAddress() const override { return model.HeaderImage; }
};

}  // namespace pd
