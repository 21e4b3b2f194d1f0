#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pd {

/// How a rewarded video ends when nobody taps: watched to the end, closed early, or never played.
enum class AdOutcome { Completed, Skipped, Failed };

/// How one simulated ad network serves one kind of ad, read from the "ads.networks" settings.
struct AdBehaviour {
  float fill = 1.0f;                ///< chance that a load request finds an ad (0..1)
  float loadDelay = 1.0f;           ///< seconds of real time a load takes
  float failRate = 0.0f;            ///< chance that a load fails with one of failCodes instead
  std::vector<std::string> failCodes{"Internal"};
  std::string noFillCode = "NoFill";  ///< the error a load without fill reports
  float expiry = 0.0f;              ///< seconds a loaded ad stays ready; 0 keeps it until shown
  AdOutcome outcome = AdOutcome::Completed;
  float showSeconds = 5.0f;         ///< how long the ad plays before it closes by itself (headless) or may be closed
  float closeAfter = 3.0f;          ///< when the close control appears
  float skipAt = 2.0f;              ///< when a skipped video is closed

  /// The behaviour at a dotted settings path such as "ads.networks.chartboost.interstitial"; missing keys keep
  /// the defaults above, and values out of range are clamped.
  static AdBehaviour read(std::string_view path);
};

/// "completed", "skipped" or "failed" (anything else reads as completed).
AdOutcome parseOutcome(std::string_view text);

}  // namespace pd
