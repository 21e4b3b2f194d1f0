#pragma once
#include <string>

namespace pd {

/// The AppLovin SDK (simulated): preloaded interstitials per zone ("" is the default zone). Its credentials
/// are its own settings; the game passes none.
class AppLovin {
 public:
  /// Starts the SDK.
  static void InitializeSdk();
  /// Times InitializeSdk ran in this session.
  static int initializeCalls();
  /// Preloads an interstitial for a zone.
  static void PreloadInterstitial(const std::string& zoneId = "");
  /// Whether the zone has a preloaded interstitial.
  static bool HasPreloadedInterstitial(const std::string& zoneId = "");
  /// Shows the default zone's interstitial.
  static void ShowInterstitial(const std::string& placement = "");
};

}  // namespace pd
