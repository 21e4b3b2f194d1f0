#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace pd {

/// How a Vireo ad show ended.
enum class ShowResult { Failed, Skipped, Finished };

/// What a show may be told.
struct ShowOptions {
  /// Called on the frame thread when the show ends.
  std::function<void(ShowResult)> resultCallback;
};

/// The Vireo ad network's SDK (simulated): placements ("video", "rewardedVideo", "banner") that load on
/// their own once the SDK is initialised, readiness questions and shows with a result.
class VireoAds {
 public:
  /// The placement used when none is named.
  static constexpr const char* kDefaultPlacement = "video";

  /// Starts the SDK for a game id (7 digits); every placement begins loading. A bad id starts nothing.
  static void Initialize(const std::string& gameId, bool testMode);
  /// Times Initialize ran in this session.
  static int initializeCalls();
  /// Whether the default placement is ready.
  static bool IsReady();
  /// Whether a placement is ready (asking starts a load when it is empty).
  static bool IsReady(const std::string& placementId);
  /// Shows the default placement.
  static void Show();
  /// Shows a placement without a result callback.
  static void Show(const std::string& placementId);
  /// Shows a placement; a placement that is not ready ends at once with Failed.
  static void Show(const std::string& placementId, ShowOptions options);
  /// Whether a game id has the network's form.
  static bool validGameId(std::string_view id);
};

}  // namespace pd
