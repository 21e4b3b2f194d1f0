#pragma once
#include <string>

namespace pd {

/// The AppLovin SDK (simulated): preloaded interstitials per zone ("" is the default zone). Its credentials
/// are its own settings; the game passes none.
class AppLovin {
 public:
  static void InitializeSdk();
  /// Times InitializeSdk ran in this session.
  static int initializeCalls();
  static void PreloadInterstitial(const std::string& zoneId = "");
  static bool HasPreloadedInterstitial(const std::string& zoneId = "");
  static void ShowInterstitial(const std::string& placement = "");
};

}  // namespace pd
