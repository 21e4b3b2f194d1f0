#pragma once
#include "kits/ads/AdBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pd {

/// One ad slot of a simulated network (its interstitial, its rewarded video, one placement): empty,
/// loading, ready until it expires, or showing. Its behaviour is read from settings at every load and show.
class AdUnit {
 public:
  /// Where the slot is in its load and show.
  enum class State { Empty, Loading, Ready, Showing };
  /// What a finished load reports: success, or the network's error code.
  using LoadDone = std::function<void(bool ok, const std::string& error)>;

  /// A slot of `network` (its display name) serving `kind`, configured at the settings path `settingsPath`.
  AdUnit(std::string network, std::string kind, std::string settingsPath);
  ~AdUnit();
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  /// Starts loading unless a load is running or an ad is ready (false then). `done` runs from the frame
  /// loop when the load ends; fill and failures are drawn now from the seeded generator.
  bool load(LoadDone done = {});
  /// Whether an ad is ready (an expired one is dropped first).
  bool ready();
  /// The slot's state now (an expired ad reads as empty).
  State state();
  /// Puts the ready ad on screen; false when none is ready or another ad is up. `onClosed` hears the end.
  bool show(bool rewarded, std::function<void(AdOutcome)> onClosed, std::function<void()> onRewardEarned = {});
  /// Drops whatever the slot holds (a load in flight ends unheard).
  void clear();

  /// The behaviour settings say now.
  AdBehaviour behaviour() const { return AdBehaviour::read(settingsPath_); }
  /// The network's display name.
  const std::string& network() const { return network_; }
  /// The ad kind shown on the placeholder.
  const std::string& kind() const { return kind_; }

 private:
  void sync();

  std::string network_, kind_, settingsPath_;
  State state_ = State::Empty;
  uint64_t session_ = 0;
  uint64_t timer_ = 0;
  double expiresAt_ = 0;
  // Timers and the shown ad hold this weakly: a slot released meanwhile hears nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pd
