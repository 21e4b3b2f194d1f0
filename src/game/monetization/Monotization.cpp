/*
 * Turns each static call into a named message to a scene object, so callers need no pointer to the
 * controllers.
 */
#include "game/monetization/Monotization.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace pd {

namespace {
// These must match the object names in the scene; a mismatch makes send return false.
constexpr const char* kAds = "AdsController";
constexpr const char* kBanner = "BannerController";
}  // namespace

bool Monotization::send(const char* target, const char* message) {
  // Checked first because Engine::current() is used right after.
  if (!Engine::exists()) return false;
  SceneObject* o = Engine::current().world().findByName(target);
  if (!o) return false;
  o->sendMessage(message);
  // True means the object was found; whether a component handled the message is not reported.
  return true;
}

void Monotization::LoadAds() {
  send(kAds, "LoadAd");
  LoadRewardAds();
}
void Monotization::ShowAds() { send(kAds, "ShowAd"); }
void Monotization::ShowAdsNonFB() { send(kAds, "ShowAdNonFB"); }
void Monotization::LoadRewardAds() { send(kAds, "LoadAd_Rewards"); }
void Monotization::ShowRewardAds() {
  log::debug("ShowRewardAds");
  send(kAds, "ShowAd_Reward");
}
void Monotization::ShowBannerAd() {
  log::debug("Banner - Show");
  send(kBanner, "showBanner");
}
void Monotization::HideBannerAd() {
  log::debug("Banner - Hide");
  send(kBanner, "hideBanner");
}
void Monotization::BroadcastReward() { send(kAds, "HandleShowResult"); }

}  // namespace pd
