#pragma once
#include "engine/core/Ref.h"
#include "kits/ads/AdBehaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pd {

class Random;
class SceneObject;

/// A full-screen ad to put in front of the game.
struct AdPresentation {
  std::string network;  ///< shown as the title: "Audience Network"
  std::string kind;     ///< "Interstitial", "Rewarded video"
  bool rewarded = false;
  AdBehaviour behaviour;
  /// Rewarded: the video reached its end, so the reward is earned (before the ad closes).
  std::function<void()> onRewardEarned;
  /// The ad went away: Completed when a rewarded video was watched to its end (always for interstitials),
  /// Skipped when it was closed early.
  std::function<void(AdOutcome)> onClosed;
};

/// What the simulated ad networks share: a persistent "AdNetworks" object that keeps their clock running
/// while the game is paused, real-time timers, delivery of callbacks through the engine's queue, the seeded
/// random generator, the full-screen placeholder ad and the banner strip.
///
/// Everything belongs to the running engine: a new engine (a new run, a new test) starts a new session and
/// whatever the networks held in the previous one reads as gone.
class AdService {
 public:
  /// Starts a session for the running engine if there is none yet (creates the "AdNetworks" object).
  static void ensure();
  /// Whether a session of the running engine is live; nothing is created.
  static bool live();
  /// The number of the live session (0 when none); ad state kept under another number is stale.
  static uint64_t session();

  /// Seconds of real time: ads play on while the game is paused.
  static double now();
  /// The engine's seeded random generator, so seeded runs fill and fail alike.
  static Random& random();

  /// Calls fn from the frame loop once `seconds` of real time have passed; returns an id for cancel().
  static uint64_t after(double seconds, std::function<void()> fn);
  /// Drops a timer that has not run yet.
  static void cancel(uint64_t id);
  /// Hands an SDK callback to the frame thread through the engine's queue; it runs at the start of the next
  /// frame, and only if `guard` (when given) still names a live object and the session has not changed.
  static void deliver(Ref<Object> guard, std::function<void()> fn);

  /// Puts a full-screen ad up; false while another one is up. The game is suspended (its clock stops)
  /// until the ad closes.
  static bool present(AdPresentation ad);
  /// Whether a full-screen ad is up.
  static bool presenting();
  /// Told true when a full-screen ad covers the game and false when it goes, so the game can quiet what
  /// the clock does not stop (its sound). One listener for the process; an empty function removes it.
  static void setSuspendListener(std::function<void(bool suspended)> listener);
  /// The ad that is up, or null.
  static const AdPresentation* presented();
  /// Closes the ad as the player's tap on its close control does; false when the control is not shown yet.
  static bool closeByPlayer();

  /// Shows a 50-pixel banner strip at the top of the screen, labelled with the network; returns its id.
  static uint64_t showBanner(const std::string& network);
  /// Takes a banner strip off the screen.
  static void hideBanner(uint64_t id);
  /// Number of banner strips on screen.
  static int bannersShown();

  /// Runs due timers and moves the placeholder on (called every frame by the "AdNetworks" object).
  static void tick();
};

}  // namespace pd
