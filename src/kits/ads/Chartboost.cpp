/*
 * Keeps ad units per location and passes their results to subscribers. cache() loads a unit, and
 * its result goes through broadcast(), which queues one delivery per subscriber. Subscriptions
 * last for one session, while units are kept and reset themselves.
 */
#include "kits/ads/Chartboost.h"

#include "engine/settings/Settings.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AdUnit.h"

#include <array>
#include <map>
#include <memory>

namespace pd {

namespace {

// A name's index is the numeric value of its CBImpressionError, so the order here must match the
// enum.
constexpr std::array kErrorNames = {"Internal", "InternetUnavailable", "NetworkFailure", "NoAdFound",
                                    "SessionNotStarted", "TooManyConnections"};

struct Subscription {
  Ref<Object> owner;
  ChartboostEvents handlers;
};

struct Sdk {
  uint64_t session = 0;
  // Not reset with the session, so an id kept from an earlier one cannot match a new subscriber.
  uint64_t nextId = 1;
  std::map<uint64_t, Subscription> subscribers;
  std::map<std::string, std::unique_ptr<AdUnit>> interstitials, rewarded;

  void sync() {
    if (session == AdService::session()) return;
    session = AdService::session();
    subscribers.clear();
  }
  AdUnit& unit(bool video, const std::string& location) {
    auto& map = video ? rewarded : interstitials;
    auto& u = map[location];
    if (!u)
      u = std::make_unique<AdUnit>("Chartboost", video ? "Rewarded video" : "Interstitial",
                                   video ? "ads.networks.chartboost.rewarded" : "ads.networks.chartboost.interstitial");
    return *u;
  }
};

// Does not sync by itself; code that adds, counts or walks subscribers calls sync() first.
Sdk& sdk() {
  static Sdk* s = new Sdk;
  return *s;
}

// Hands one event to every subscriber standing now; one that leaves before delivery hears nothing.
void broadcast(std::function<void(const ChartboostEvents&)> call) {
  Sdk& s = sdk();
  s.sync();
  for (auto& [id, sub] : s.subscribers) {
    // Captures the id rather than the subscription, which may be erased before the queue runs; the
    // lookup then finds nothing and the event is dropped.
    AdService::deliver(sub.owner, [id = id, call] {
      Sdk& now = sdk();
      auto it = now.subscribers.find(id);
      if (it != now.subscribers.end()) call(it->second.handlers);
    });
  }
}

void cache(bool video, const std::string& location) {
  sdk().unit(video, location).load([video, location](bool ok, const std::string& error) {
    // A successful load has an empty error, which maps to Internal, but the handlers below use the
    // code only when ok is false.
    const CBImpressionError code = CBImpressionErrorFromName(error);
    broadcast([=](const ChartboostEvents& h) {
      if (video && ok && h.didCacheRewardedVideo) h.didCacheRewardedVideo(location);
      if (video && !ok && h.didFailToLoadRewardedVideo) h.didFailToLoadRewardedVideo(location, code);
      if (!video && ok && h.didCacheInterstitial) h.didCacheInterstitial(location);
      if (!video && !ok && h.didFailToLoadInterstitial) h.didFailToLoadInterstitial(location, code);
    });
  });
}

}  // namespace

std::string_view CBImpressionErrorName(CBImpressionError error) {
  const size_t i = size_t(error);
  // A value outside the table reads as "Internal": 9 is not below 6, so entry 0 is returned.
  return i < kErrorNames.size() ? kErrorNames[i] : kErrorNames[0];
}

// "NoAdFound" matches at index 3 and becomes the enum value 3; an unknown name becomes Internal.
CBImpressionError CBImpressionErrorFromName(std::string_view name) {
  for (size_t i = 0; i < kErrorNames.size(); ++i)
    if (name == kErrorNames[i]) return CBImpressionError(i);
  return CBImpressionError::Internal;
}

uint64_t Chartboost::subscribe(Ref<Object> owner, ChartboostEvents handlers) {
  // The session must exist before sync() records its number, or the next sync() would see a change
  // and clear this subscription.
  AdService::ensure();
  Sdk& s = sdk();
  s.sync();
  const uint64_t id = s.nextId++;
  s.subscribers.emplace(id, Subscription{owner, std::move(handlers)});
  return id;
}

void Chartboost::unsubscribe(uint64_t id) { sdk().subscribers.erase(id); }

size_t Chartboost::subscriberCount() {
  Sdk& s = sdk();
  s.sync();
  return s.subscribers.size();
}

void Chartboost::cacheInterstitial(const std::string& location) { cache(false, location); }
void Chartboost::cacheRewardedVideo(const std::string& location) { cache(true, location); }

// Subscribers hear nothing about the show or the close; the return value is the only report.
bool Chartboost::showInterstitial(const std::string& location) { return sdk().unit(false, location).show(false, {}); }

bool Chartboost::showRewardedVideo(const std::string& location) {
  AdUnit& unit = sdk().unit(true, location);
  if (!unit.ready()) return false;
  // A video that cannot play uses up the ad and returns true without any event, so true does not
  // promise a reward.
  if (unit.behaviour().outcome == AdOutcome::Failed) {
    unit.clear();
    return true;
  }
  // Read before the video starts, so a settings change during play does not alter the amount
  // reported.
  const int reward = Settings::instance().getInt("ads.networks.chartboost.rewarded.reward", 1);
  return unit.show(true, {}, [location, reward] {
    broadcast([=](const ChartboostEvents& h) {
      if (h.didCompleteRewardedVideo) h.didCompleteRewardedVideo(location, reward);
    });
  });
}

}  // namespace pd
