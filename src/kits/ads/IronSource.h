#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pd {

/// The IronSource SDK (simulated): interstitials once initialised with an app key and the interstitial unit.
class IronSource {
 public:
  /// The name of the interstitial ad unit in the init list.
  static constexpr const char* INTERSTITIAL = "interstitial";

  /// Starts the SDK; an app key that is not 8 lowercase hexadecimal characters, or a unit list without the
  /// interstitial, leaves interstitials off.
  static void init(const std::string& appKey, const std::vector<std::string>& adUnits);
  /// Times init ran in this session.
  static int initCalls();
  /// Loads an interstitial (after init).
  static void loadInterstitial();
  /// Whether an interstitial is loaded.
  static bool isInterstitialReady();
  /// Shows the loaded interstitial.
  static void showInterstitial();
  /// As showInterstitial(), for a named placement.
  static void showInterstitial(const std::string& placementName);
  /// Whether an app key has the network's form.
  static bool validAppKey(std::string_view key);
};

}  // namespace pd
