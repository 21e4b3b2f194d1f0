#pragma once
#include <memory>
#include <string>

namespace pd {

/// The analytics logger and the actions that leave the game (store page, privacy page, share).
/// Events go to the debug log as "analytics: NAME"; there is no other back end.
class FbLogger {
 public:
  /// The shared logger, made on first use.
  static FbLogger& Instance();

  /// Initialises analytics (nothing to do without a back end).
  void ini();
  /// Reports one event.
  void logEvent(const std::string& _event);
  /// Opens this app's store page.
  void MoreApps();
  /// Opens this app's store page to rate it.
  void RateUS();
  /// Opens the privacy-policy page.
  void PrivacyPolicy();
  /// Offers a link to the app to other apps.
  void ShareAapp();

  /// The share text: "Check out NAME? \n" then the store page of the package.
  static std::string shareText(const std::string& productName, const std::string& pagePrefix,
                               const std::string& packageId);

 private:
  FbLogger() = default;
};

}  // namespace pd
