/*
 * Registers the panel through CrossPromoRotator's description and, unlike the icon button, ignores
 * clicks while the shared app list is empty.
 */
#include "game/monetization/crossPromo_pannel.h"

#include "engine/core/Registry.h"
#include "game/monetization/crosspromoHelper.h"

namespace pd {

PD_REGISTER(crossPromo_pannel) { CrossPromoRotator::describe(r); }

void crossPromo_pannel::BannerClick() {
  if (crosspromoHelper::allapps.empty()) return;
  crosspromoHelper::openStorePage(model.Package);
}

}  // namespace pd
