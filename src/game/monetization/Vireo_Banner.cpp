/*
 * Answers the banner interface with a readiness query alone; ShowBanner() makes the same query,
 * while loading and hiding never reach the SDK.
 */
#include "game/monetization/Vireo_Banner.h"

#include "engine/core/Log.h"
#include "kits/ads/VireoAds.h"

namespace pd {

void Vireo_Banner::loadBanner() { log::error("Vireo_Banner: loadBanner is not implemented"); }
void Vireo_Banner::loadBanner(SceneObject&) {}
void Vireo_Banner::ShowBanner() { hasBanner(); }
bool Vireo_Banner::hasBanner() { return VireoAds::IsReady(bannerPlacement); }
void Vireo_Banner::HideBanner() {}

}  // namespace pd
