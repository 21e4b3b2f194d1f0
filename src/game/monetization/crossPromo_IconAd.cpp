/*
 * Registers the icon button through CrossPromoRotator's description and passes a click on to the
 * shared store page helper.
 */
#include "game/monetization/crossPromo_IconAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/monetization/crosspromoHelper.h"

namespace pd {

PD_REGISTER(crossPromo_IconAd) { CrossPromoRotator::describe(r); }

void crossPromo_IconAd::BannerClick() {
  log::debug("clicks");
  crosspromoHelper::openStorePage(model.Package);
}

}  // namespace pd
