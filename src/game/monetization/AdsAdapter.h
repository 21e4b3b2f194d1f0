#pragma once
#include "game/monetization/NetworkFactory.h"

namespace pd {

/// What every network adapter shares: its one instance is owned by NetworkFactory, made on first use and
/// reached through Instance(). An adapter whose network must start when it is made sets kStartsWhenMade.
template <class Self>
class AdsAdapter : public IAds {
 public:
  /// The one adapter of this class.
  static Self& Instance() { return NetworkFactory::adapter<Self>(); }

  /// Whether the factory calls ini() as it makes the adapter.
  static constexpr bool kStartsWhenMade = false;
};

/// An adapter that is ready when its own flag says so: the adapter itself, or the controller hearing the
/// network's events, decides when an ad is cached.
template <class Self>
class FlaggedAds : public AdsAdapter<Self> {
 public:
  void ini() override {}  // nothing to start
  bool IsAviableIntersitial() override { return hasAd; }

  /// An ad is ready.
  bool hasAd = false;
};

}  // namespace pd
