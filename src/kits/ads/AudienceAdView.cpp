/*
 * Shows a loaded banner as an AdService strip and keeps the strip's id in strip_, where 0 means
 * none is up. The strip is taken down by Dispose() or the destructor.
 */
#include "kits/ads/AudienceAdView.h"

#include "engine/core/SceneObject.h"
#include "kits/ads/AdService.h"

namespace pd {

AudienceAdView::AudienceAdView(std::string placementId, AudienceAdSize size)
    : AudienceAdObject(std::move(placementId), size == AudienceAdSize::BannerHeight50 ? "Banner" : "Large banner", "ads.networks.audience.banner") {}

AudienceAdView::~AudienceAdView() {
  if (strip_) AdService::hideBanner(strip_);
}

void AudienceAdView::LoadAd() { load(&AudienceAdView::AdViewDidLoad, &AudienceAdView::AdViewDidFailWithError); }

bool AudienceAdView::Show(AudienceAdPosition position) {
  (void)position;  // the strip always sits at the top, the only place the game puts banners
  // The unit is asked for readiness but not moved to Showing, so a strip already up outlasts the
  // ad's expiry.
  if (disposed() || strip_ || !unit().ready()) return false;
  strip_ = AdService::showBanner(audience::kName);
  post([](AudienceAdView& a) { audience::fire(a.AdViewWillLogImpression); });
  return true;
}

void AudienceAdView::Dispose() {
  // Marks the ad released, which also drops events still queued.
  AudienceAdObject::Dispose();
  if (strip_) AdService::hideBanner(strip_);
  strip_ = 0;
}

}  // namespace pd
