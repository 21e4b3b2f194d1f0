/*
 * Only flips the ready flag, without contacting any network.
 */
#include "game/monetization/N_CustomAds.h"

namespace pd {

void N_CustomAds::LoadAds() { hasAd = true; }

void N_CustomAds::ShowAds() { hasAd = false; }

}  // namespace pd
