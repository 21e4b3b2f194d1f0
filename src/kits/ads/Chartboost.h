#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pd {

/// Why Chartboost could not load an ad.
enum class CBImpressionError { Internal, InternetUnavailable, NetworkFailure, NoAdFound, SessionNotStarted, TooManyConnections };
/// The error's name as the game's diagnostic lines print it ("NoAdFound"); unknown names read as Internal.
std::string_view CBImpressionErrorName(CBImpressionError error);
CBImpressionError CBImpressionErrorFromName(std::string_view name);

/// The handlers one subscriber gives Chartboost; each receives the ad's location.
struct ChartboostEvents {
  std::function<void(const std::string& location)> didCacheInterstitial;
  std::function<void(const std::string& location, CBImpressionError error)> didFailToLoadInterstitial;
  std::function<void(const std::string& location, CBImpressionError error)> didFailToLoadRewardedVideo;
  std::function<void(const std::string& location)> didCacheRewardedVideo;
  std::function<void(const std::string& location, int reward)> didCompleteRewardedVideo;
};

/// The Chartboost SDK (simulated): caching and showing interstitials and rewarded videos at a location,
/// and events to subscribers. Readiness is never asked: the game learns of cached ads from the events.
class Chartboost {
 public:
  /// The default location.
  static constexpr const char* kDefaultLocation = "Default";

  /// Adds a subscriber; events reach it through the engine's queue while `owner` lives and the subscription
  /// stands. Returns the subscription's id.
  static uint64_t subscribe(Ref<Object> owner, ChartboostEvents handlers);
  /// Ends a subscription; events already under way to it are dropped.
  static void unsubscribe(uint64_t id);
  /// Subscriptions standing in this session.
  static size_t subscriberCount();

  /// Caches an interstitial; the subscribers hear how it went.
  static void cacheInterstitial(const std::string& location);
  /// Shows the cached interstitial; false when none is cached.
  static bool showInterstitial(const std::string& location);
  /// Caches a rewarded video.
  static void cacheRewardedVideo(const std::string& location);
  /// Plays the cached rewarded video; its completion reaches the subscribers.
  static bool showRewardedVideo(const std::string& location);
};

}  // namespace pd
