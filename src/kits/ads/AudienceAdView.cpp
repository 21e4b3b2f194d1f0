#include "kits/ads/AudienceAdView.h"

#include "engine/core/SceneObject.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AudienceNetwork.h"
#include "kits/ads/AudienceNetworkEvents.h"

namespace pd {

AudienceAdView::AudienceAdView(std::string placementId, AudienceAdSize size)
    : placementId_(std::move(placementId)),
      unit_(audience::kName, size == AudienceAdSize::BannerHeight50 ? "Banner" : "Large banner", "ads.networks.audience.banner") {}

AudienceAdView::~AudienceAdView() {
  if (strip_) AdService::hideBanner(strip_);
}

void AudienceAdView::Register(SceneObject& host) { host_ = &host; }

void AudienceAdView::post(std::function<void(AudienceAdView&)> fn) { audience::postFor(*this, host_, std::move(fn)); }

void AudienceAdView::LoadAd() {
  if (disposed_) return;
  audience::loadFor(*this, AudienceNetwork::validPlacementId(placementId_), unit_, host_, &AudienceAdView::AdViewDidLoad,
                    &AudienceAdView::AdViewDidFailWithError);
}

bool AudienceAdView::Show(AudienceAdPosition position) {
  (void)position;  // the strip always sits at the top, the only place the game puts banners
  if (disposed_ || strip_ || !unit_.ready()) return false;
  strip_ = AdService::showBanner(audience::kName);
  post([](AudienceAdView& a) { audience::fire(a.AdViewWillLogImpression); });
  return true;
}

void AudienceAdView::Dispose() {
  disposed_ = true;
  unit_.clear();
  if (strip_) AdService::hideBanner(strip_);
  strip_ = 0;
}

}  // namespace pd
