#include "kits/ads/AudienceNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/Settings.h"
#include "kits/ads/AdService.h"

#include <cctype>

namespace pd {

namespace {
constexpr const char* kName = "Audience Network";
constexpr const char* kInvalidPlacement = "Invalid placement id";

SessionCounter& inits() {
  static SessionCounter* c = new SessionCounter;
  return *c;
}

bool digits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Delivers `fn` for a live, unreleased ad object through the engine's queue, guarded by its host.
template <class Ad>
void postFor(Ad& ad, const Ref<SceneObject>& host, std::function<void(Ad&)> fn) {
  std::weak_ptr<Ad> weak = ad.weak_from_this();
  AdService::deliver(host, [weak, fn = std::move(fn)] {
    auto self = weak.lock();
    if (self && !self->disposed()) fn(*self);
  });
}

template <class F, class... A>
void fire(const F& handler, A&&... args) {
  if (handler) handler(std::forward<A>(args)...);
}
}  // namespace

void AudienceNetwork::Initialize() {
  AdService::ensure();
  inits().add();
}
int AudienceNetwork::initializeCalls() { return inits().count(); }

bool AudienceNetwork::validPlacementId(std::string_view id) {
  return id.size() == 31 && id[15] == '_' && digits(id.substr(0, 15)) && digits(id.substr(16));
}

// Interstitial.

AudienceInterstitialAd::AudienceInterstitialAd(std::string placementId)
    : placementId_(std::move(placementId)), unit_(kName, "Interstitial", "ads.networks.audience.interstitial") {}
AudienceInterstitialAd::~AudienceInterstitialAd() = default;

void AudienceInterstitialAd::Register(SceneObject& host) { host_ = &host; }

void AudienceInterstitialAd::post(std::function<void(AudienceInterstitialAd&)> fn) { postFor(*this, host_, std::move(fn)); }

void AudienceInterstitialAd::LoadAd() {
  if (disposed_) return;
  if (!AudienceNetwork::validPlacementId(placementId_)) {
    post([](AudienceInterstitialAd& a) { fire(a.InterstitialAdDidFailWithError, std::string(kInvalidPlacement)); });
    return;
  }
  unit_.load([this](bool ok, const std::string& error) {
    if (ok) post([](AudienceInterstitialAd& a) { fire(a.InterstitialAdDidLoad); });
    else post([error](AudienceInterstitialAd& a) { fire(a.InterstitialAdDidFailWithError, error); });
  });
}

bool AudienceInterstitialAd::IsValid() { return !disposed_ && unit_.ready(); }

bool AudienceInterstitialAd::Show() {
  if (disposed_) return false;
  const bool shown = unit_.show(false, [this](AdOutcome) { post([](AudienceInterstitialAd& a) { fire(a.InterstitialAdDidClose); }); });
  if (shown) post([](AudienceInterstitialAd& a) { fire(a.InterstitialAdWillLogImpression); });
  return shown;
}

void AudienceInterstitialAd::Dispose() {
  disposed_ = true;
  unit_.clear();
}

// Rewarded video.

AudienceRewardedVideoAd::AudienceRewardedVideoAd(std::string placementId)
    : placementId_(std::move(placementId)), unit_(kName, "Rewarded video", "ads.networks.audience.rewarded") {}
AudienceRewardedVideoAd::~AudienceRewardedVideoAd() = default;

void AudienceRewardedVideoAd::Register(SceneObject& host) { host_ = &host; }

void AudienceRewardedVideoAd::post(std::function<void(AudienceRewardedVideoAd&)> fn) {
  postFor(*this, host_, std::move(fn));
}

void AudienceRewardedVideoAd::LoadAd() {
  if (disposed_) return;
  if (!AudienceNetwork::validPlacementId(placementId_)) {
    post([](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdDidFailWithError, std::string(kInvalidPlacement)); });
    return;
  }
  unit_.load([this](bool ok, const std::string& error) {
    if (ok) post([](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdDidLoad); });
    else post([error](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdDidFailWithError, error); });
  });
}

bool AudienceRewardedVideoAd::IsValid() { return !disposed_ && unit_.ready(); }

bool AudienceRewardedVideoAd::Show() {
  if (disposed_ || !unit_.ready()) return false;
  if (unit_.behaviour().outcome == AdOutcome::Failed) {
    // The video could not play: its screen goes away without a close.
    unit_.clear();
    post([](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdActivityDestroyed); });
    return true;
  }
  // "validated" (the server confirms), "rejected" (it refuses) or "none" (it never answers).
  const std::string validation = Settings::instance().getString("ads.networks.audience.rewarded.validation", "validated");
  const bool shown = unit_.show(
      true,
      [this](AdOutcome) {
        post([](AudienceRewardedVideoAd& a) {
          fire(a.RewardedVideoAdDidClose);
          fire(a.RewardedVideoAdActivityDestroyed);
        });
      },
      [this, validation] {
        if (validation == "validated") post([](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdDidSucceed); });
        else if (validation == "rejected") post([](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdDidFail); });
      });
  if (shown) post([](AudienceRewardedVideoAd& a) { fire(a.RewardedVideoAdWillLogImpression); });
  return shown;
}

void AudienceRewardedVideoAd::Dispose() {
  disposed_ = true;
  unit_.clear();
}

// Banner view.

AudienceAdView::AudienceAdView(std::string placementId, AudienceAdSize size)
    : placementId_(std::move(placementId)),
      unit_(kName, size == AudienceAdSize::BannerHeight50 ? "Banner" : "Large banner", "ads.networks.audience.banner") {}

AudienceAdView::~AudienceAdView() {
  if (strip_) AdService::hideBanner(strip_);
}

void AudienceAdView::Register(SceneObject& host) { host_ = &host; }

void AudienceAdView::post(std::function<void(AudienceAdView&)> fn) { postFor(*this, host_, std::move(fn)); }

void AudienceAdView::LoadAd() {
  if (disposed_) return;
  if (!AudienceNetwork::validPlacementId(placementId_)) {
    post([](AudienceAdView& a) { fire(a.AdViewDidFailWithError, std::string(kInvalidPlacement)); });
    return;
  }
  unit_.load([this](bool ok, const std::string& error) {
    if (ok) post([](AudienceAdView& a) { fire(a.AdViewDidLoad); });
    else post([error](AudienceAdView& a) { fire(a.AdViewDidFailWithError, error); });
  });
}

bool AudienceAdView::Show(AudienceAdPosition position) {
  (void)position;  // the strip always sits at the top, the only place the game puts banners
  if (disposed_ || strip_ || !unit_.ready()) return false;
  strip_ = AdService::showBanner(kName);
  post([](AudienceAdView& a) { fire(a.AdViewWillLogImpression); });
  return true;
}

void AudienceAdView::Dispose() {
  disposed_ = true;
  unit_.clear();
  if (strip_) AdService::hideBanner(strip_);
  strip_ = 0;
}

}  // namespace pd
