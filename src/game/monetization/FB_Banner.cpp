/*
 * Runs one banner view through its life: onStart builds and loads it, the load callback shows it,
 * and destruction disposes of it. A successful load also sets the flag that
 * BannerController::hideBanner checks before removing this object.
 */
#include "game/monetization/FB_Banner.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/monetization/AdsConfig.h"
#include "game/monetization/BannerController.h"
#include "kits/ads/AudienceAdView.h"

namespace pd {

PD_REGISTER(FB_Banner) {
  r.PD_FIELD(FB_Banner, showingad).op("HideBanner", &FB_Banner::HideBanner).op("tryToDispose", &FB_Banner::tryToDispose);
}

void FB_Banner::onCreated() {
  // Detached from its parent, so it does not go when that parent does.
  if (object().parent()) object().setParent(nullptr);
  object().world().markPersistent(object());
}

void FB_Banner::onStart() { Load(object()); }

void FB_Banner::Load(SceneObject& host) {
  // A repeated Load releases the earlier view before replacing it.
  if (adView) adView->Dispose();
  adView = std::make_shared<AudienceAdView>(AdsConfig::FacebookAdID_Banner(), AudienceAdSize::BannerHeight50);
  adView->Register(host);
  adView->AdViewDidLoad = [this] {
    adView->Show(AudienceAdPosition::Top);
    showingad = true;
    BannerController::showingbanner = true;
  };
  adView->AdViewDidFailWithError = [](const std::string& error) {
    log::debug("Banner failed to load with error: {}", error);
    BannerController::showingbanner = false;
  };
  adView->AdViewWillLogImpression = [] { log::debug("Banner logged impression."); };
  adView->AdViewDidClick = [] { log::debug("Banner clicked."); };
  // Called last, so the handlers are in place before any result can arrive.
  adView->LoadAd();
}

void FB_Banner::HideBanner() {}

void FB_Banner::tryToDispose() {
  // Released even before it loaded, so a load finishing later cannot put a banner up for a gone object.
  if (adView) adView->Dispose();
  // With the pointer empty, a second call, such as onDestroyed after an explicit tryToDispose,
  // finds nothing to dispose of.
  adView.reset();
  showingad = false;
}

void FB_Banner::onDestroyed() { tryToDispose(); }

}  // namespace pd
