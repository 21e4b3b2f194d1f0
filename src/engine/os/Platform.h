#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace pd {

/// Everything the game needs of the device it runs on that differs between a desktop and a phone. Game
/// code never calls it directly: `OS` checks, logs and records first, then hands over. The build links
/// exactly one implementation, returned by `native()` (the desktop one here); tests install fakes through
/// `OS::setPlatform`.
class Platform {
 public:
  virtual ~Platform() = default;

  /// The implementation the build links.
  static Platform& native();

  /// A short name for logs ("desktop").
  virtual std::string name() const = 0;

  /// Opens an address `UrlPolicy` has passed (a web page, or a store link when `storeLinksOpenInApp`);
  /// false when nothing could be started.
  virtual bool openAddress(const std::string& url) = 0;
  /// Whether store links (`market://...`) open as they are, in a store app, rather than as the store's web page.
  virtual bool storeLinksOpenInApp() const = 0;
  /// Offers `text` to the player's other apps.
  virtual void share(const std::string& text) = 0;
  /// Buzzes the device once.
  virtual void vibrate() = 0;
  /// Calls the static operation `method` of the device's class `className` with the running app; false when
  /// there is no such class here.
  virtual bool callNative(const std::string& className, const std::string& method) = 0;

  /// Where the player's saved progress lives (the store's folder).
  virtual std::filesystem::path saveDirectory() const = 0;
  /// The player's settings overrides.
  virtual std::filesystem::path settingsFile() const = 0;
  /// Where the game's content (scenes, sounds, settings defaults) is read from.
  virtual std::filesystem::path contentDirectory() const = 0;

  /// Ends the app: `stopGame` asks the frame loop to stop; a platform may do more once it has.
  virtual void quit(const std::function<void()>& stopGame) = 0;
};

}  // namespace pd
