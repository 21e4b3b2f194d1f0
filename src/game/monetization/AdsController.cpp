/*
 * Mediates between the ad networks: it starts and loads every network in an order, then shows an
 * ad from the first one that has one ready. The two orders, the report and the time of the last
 * interstitial are shared by all controllers, so they outlive any single one. Chartboost reports
 * through events, which this component turns into ready flags on the adapters and into reward
 * broadcasts. A purchase switches off starting, loading and showing, but not the analytics events.
 */
#include "game/monetization/AdsController.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/monetization/AdsConfig.h"
#include "game/monetization/FbLogger.h"
#include "game/monetization/Monotization.h"
#include "game/monetization/N_ChartBoost.h"
#include "game/monetization/NetworkFactory.h"
#include "game/monetization/R_ChartBoost.h"
#include "game/monetization/Reporting.h"
#include "kits/ads/AdService.h"

#include <limits>
#include <memory>

namespace pd {

PD_REGISTER(AdsController) {
  r.PD_FIELD(AdsController, text)
      .op("LoadAd", &AdsController::LoadAd)
      .op("LoadAd_Rewards", &AdsController::LoadAd_Rewards)
      .op("ShowAd", &AdsController::ShowAd)
      .op("ShowAdNonFB", &AdsController::ShowAdNonFB)
      .op("ShowAd_Reward", &AdsController::ShowAd_Reward)
      .op("HasRewardedVideo", &AdsController::HasRewardedVideo)
      .op("printQueuePeek", &AdsController::printQueuePeek)
      .op("Show", &AdsController::Show)
      .op("printReport", &AdsController::printReport);
}

// Empty means not built yet, which differs from a built order without networks. Once built, an
// order stays until clearShared, so later changes to the settings are not picked up before then.
std::optional<std::deque<NetworkType>> AdsController::_NetWorks;
std::optional<std::deque<NetworkType>> AdsController::R_NetWorks;

namespace {
// Real time of the last interstitial shown, for the optional pacing between two of them.
double g_lastInterstitial = -std::numeric_limits<double>::infinity();
}  // namespace

// Created on the first call, so it does not depend on the order in which static objects are set
// up.
Reporting& AdsController::reporting() {
  static Reporting report;
  return report;
}

// Puts the shared state back as it was at launch. Minus infinity makes the time since the last
// interstitial infinite, so pacing cannot hold back the first one.
void AdsController::clearShared() {
  _NetWorks.reset();
  R_NetWorks.reset();
  reporting().list.clear();
  g_lastInterstitial = -std::numeric_limits<double>::infinity();
}

// A request that arrives before any controller has started (another component's start ran first) finds
// the orders built, not absent.
const std::deque<NetworkType>& AdsController::queue(bool rewarded) {
  // Both orders are built whichever one is asked for; onStart relies on this.
  if (!_NetWorks) _NetWorks = AdsConfig::NetWorks();
  if (!R_NetWorks) R_NetWorks = AdsConfig::RewardsNetWorks();
  return rewarded ? *R_NetWorks : *_NetWorks;
}

bool AdsController::adsOff() { return pref::productPurchased.get() == 1; }

void AdsController::onStart() {
  // Comes before the purchase check, so analytics start for paying players too.
  FbLogger::Instance().ini();
  // A phone pauses the game's sound with the app while an ad is in front; the clock is the ad kit's part.
  AdService::setSuspendListener([saved = std::make_shared<float>(1.0f)](bool suspended) {
    // Looked up on each call, as the listener keeps no pointer to the audio system or to this
    // controller. A volume of 0.6 is saved, set to 0 during the ad and put back to 0.6 afterwards.
    AudioSystem* audio = AudioSystem::find();
    if (!audio) return;
    if (suspended) {
      *saved = audio->volume();
      audio->setVolume(0.0f);
    } else {
      audio->setVolume(*saved);
    }
  });
  // Called to fill both orders, which the loops below dereference directly.
  queue(false);
  if (adsOff()) return;
  for (NetworkType entry : *_NetWorks) {
    NetworkFactory::Network(entry, object()).ini();
    // The report's marks are "I" for starting a network, "L" for loading and "S" for showing.
    reporting().AddItem("I");
  }
  for (NetworkType entry : *R_NetWorks) {
    NetworkFactory::Network_Rewards(entry, object()).ini();
    reporting().AddItem("I");
  }
}

void AdsController::onEnabled() {
  // A nonzero id means already subscribed; a second subscription would handle each event twice,
  // rewards included.
  if (subscription_) return;
  // Handlers are reached through this component's handle: a destroyed controller hears nothing.
  ChartboostEvents events;
  events.didCacheInterstitial = [this](const std::string& l) { didCacheInterstitial(l); };
  events.didFailToLoadInterstitial = [this](const std::string& l, CBImpressionError e) { didFailToLoadInterstitial(l, e); };
  events.didFailToLoadRewardedVideo = [this](const std::string& l, CBImpressionError e) { didFailToLoadRewardedVideo(l, e); };
  events.didCacheRewardedVideo = [this](const std::string& l) { didCacheRewardedVideo(l); };
  events.didCompleteRewardedVideo = [this](const std::string& l, int reward) { didCompleteRewardedVideo(l, reward); };
  subscription_ = Chartboost::subscribe(Ref<Object>(this), std::move(events));
}

void AdsController::unsubscribe() {
  if (subscription_) Chartboost::unsubscribe(subscription_);
  // Resetting the id lets onDisabled and onDestroyed both call this, and lets onEnabled subscribe
  // again.
  subscription_ = 0;
}

void AdsController::onDisabled() { unsubscribe(); }
void AdsController::onDestroyed() { unsubscribe(); }

// Asks every network in the order, not just the first, so that walk has others to turn to when one
// has no ad. The event is logged even when ads are off.
void AdsController::LoadAd() {
  FbLogger::Instance().logEvent("loadAd");
  if (adsOff()) return;
  for (NetworkType entry : queue(false)) {
    NetworkFactory::Network(entry, object()).LoadAds();
    reporting().AddItem("L");
  }
}

void AdsController::LoadAd_Rewards() {
  FbLogger::Instance().logEvent("loadAd");
  if (adsOff()) return;
  for (NetworkType entry : queue(true)) {
    NetworkFactory::Network_Rewards(entry, object()).LoadAds();
    reporting().AddItem("L");
  }
}

void AdsController::ShowAd() { walk(false, false); }
void AdsController::ShowAdNonFB() { walk(false, true); }
void AdsController::ShowAd_Reward() { walk(true, false); }

// Uses the same readiness check as walk, but shows nothing and logs no event.
bool AdsController::HasRewardedVideo() {
  if (adsOff()) return false;
  for (NetworkType entry : queue(true))
    if (NetworkFactory::Network_Rewards(entry, object()).IsAviableIntersitial()) return true;
  return false;
}

// Shows at most one ad. If Facebook comes first without an ad and VireoAd has one, VireoAd is
// shown and the rest are not asked. If none is ready, nothing is shown and the pacing time stays
// as it was.
void AdsController::walk(bool rewarded, bool skipFacebook) {
  FbLogger::Instance().logEvent("displayad");
  if (adsOff()) return;
  const double now = Time::realtimeSinceStartup();
  // Rewarded videos are exempt. With an interval of 30 s and the last interstitial at 100 s, a
  // request at 120 s is dropped and one at 130 s goes through.
  if (!rewarded && now - g_lastInterstitial < AdsConfig::minInterstitialInterval()) {
    log::debug("ads: interstitial skipped, the last one was {} s ago", formatNumber(now - g_lastInterstitial));
    return;
  }
  for (NetworkType entry : queue(rewarded)) {
    if (skipFacebook && entry == NetworkType::Facebook) continue;
    IAds& ads = rewarded ? NetworkFactory::Network_Rewards(entry, object()) : NetworkFactory::Network(entry, object());
    if (!ads.IsAviableIntersitial()) continue;
    ads.ShowAds();
    reporting().AddItem("S");
    // Moved only by an interstitial that was really requested from a network, so neither failed
    // attempts nor rewarded videos delay the next one.
    if (!rewarded) g_lastInterstitial = now;
    Show("simple" + networkTypeName(entry));
    return;
  }
}

// Logs the readiness of every interstitial network, not just the first in the queue.
void AdsController::printQueuePeek() {
  for (NetworkType entry : queue(false)) {
    const bool ready = NetworkFactory::Network(entry, object()).IsAviableIntersitial();
    log::debug("{} has ad ={}", networkTypeName(entry), ready ? "True" : "False");
  }
}

// Appends to the on-screen text, when there is one, so earlier messages stay readable.
void AdsController::Show(const std::string& msg) {
  log::debug("ads: {}", msg);
  if (Text* t = text.get()) t->text += "\n" + msg + "\n##################";
}

void AdsController::printReport() { reporting().printList(); }

// The location name is ignored: an ad cached for any location marks the interstitial adapter as
// ready.
void AdsController::didCacheInterstitial(const std::string&) {
  N_ChartBoost::Instance().hasAd = true;
  Show("didCacheInterstitial");
}

// A failure is only reported; the adapter's ready flag is left as it is.
void AdsController::didFailToLoadInterstitial(const std::string&, CBImpressionError error) {
  Show("didFailToLoadInterstitial" + std::string(CBImpressionErrorName(error)));
}

void AdsController::didFailToLoadRewardedVideo(const std::string&, CBImpressionError error) {
  Show("didFailToLoadRewardedVideo" + std::string(CBImpressionErrorName(error)));
}

void AdsController::didCacheRewardedVideo(const std::string&) { R_ChartBoost::Instance().hasAd = true; }

// The reward follows completion of the video, not its start. The amount sent by the network is
// ignored, so 1 and 50 cause the same broadcast.
void AdsController::didCompleteRewardedVideo(const std::string&, int) { Monotization::BroadcastReward(); }

}  // namespace pd
