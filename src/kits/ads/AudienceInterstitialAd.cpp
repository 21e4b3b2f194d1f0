#include "kits/ads/AudienceInterstitialAd.h"

#include "engine/core/SceneObject.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AudienceNetwork.h"
#include "kits/ads/AudienceNetworkEvents.h"

namespace pd {

AudienceInterstitialAd::AudienceInterstitialAd(std::string placementId)
    : placementId_(std::move(placementId)), unit_(audience::kName, "Interstitial", "ads.networks.audience.interstitial") {}
AudienceInterstitialAd::~AudienceInterstitialAd() = default;

void AudienceInterstitialAd::Register(SceneObject& host) { host_ = &host; }

void AudienceInterstitialAd::post(std::function<void(AudienceInterstitialAd&)> fn) { audience::postFor(*this, host_, std::move(fn)); }

void AudienceInterstitialAd::LoadAd() {
  if (disposed_) return;
  audience::loadFor(*this, AudienceNetwork::validPlacementId(placementId_), unit_, host_, &AudienceInterstitialAd::InterstitialAdDidLoad,
                    &AudienceInterstitialAd::InterstitialAdDidFailWithError);
}

bool AudienceInterstitialAd::IsValid() { return !disposed_ && unit_.ready(); }

bool AudienceInterstitialAd::Show() {
  if (disposed_) return false;
  const bool shown = unit_.show(false, [this](AdOutcome) { post([](AudienceInterstitialAd& a) { audience::fire(a.InterstitialAdDidClose); }); });
  if (shown) post([](AudienceInterstitialAd& a) { audience::fire(a.InterstitialAdWillLogImpression); });
  return shown;
}

void AudienceInterstitialAd::Dispose() {
  disposed_ = true;
  unit_.clear();
}

}  // namespace pd
