#pragma once
#include "engine/os/OsRecord.h"

#include <filesystem>
#include <functional>
#include <string>

namespace pd {

class Platform;

/// The device services game code asks for: opening addresses, sharing, vibrating, the native plug-in
/// call, quitting, where saves, settings and content live, and the app's identity. Each checks and logs
/// here, then goes to the `Platform` the build links (the desktop one here).
///
/// Tests, automation and CI never reach outside the process: while record-only (every process starts so),
/// what would leave it is logged as usual and kept in the record (`takeRecord`), and the platform is not
/// asked. The app switches it off only for a player's window run.
class OS {
 public:
  /// Opens a web or store address in the browser or store. Anything else is refused with a log line and
  /// nothing runs.
  static bool OpenURL(const std::string& url);
  /// Vibrates the device once.
  static void Vibrate();
  /// Offers `text` to other apps (the share sheet; on the desktop the clipboard, when a window is up).
  static void Share(const std::string& text);
  /// Calls the static operation `method` of the device's class `className` with the running app (a native
  /// plug-in); the desktop has none and only logs it.
  static bool CallNative(const std::string& className, const std::string& method);
  /// Asks the game to end after this frame, through the handler the app installed.
  static void Quit();
  /// The app's package identifier, from the settings ("app.packageIdentifier").
  static std::string PackageIdentifier();
  /// The app's product name, from the settings ("app.productName").
  static std::string ProductName();

  /// Where the player's progress is saved by default.
  static std::filesystem::path SaveDirectory();
  /// The player's own settings file by default.
  static std::filesystem::path SettingsFile();
  /// Where the game's content is read from.
  static std::filesystem::path ContentDirectory();

  /// Whether addresses, shares, vibrations and native calls stay in the record instead of reaching the
  /// device (they are recorded either way).
  static void setRecordOnly(bool recordOnly);
  static bool recordOnly();
  /// What was asked since the last call (or since the start), then forgets it.
  static OsRecord takeRecord();

  /// The platform in use: the one set, else `Platform::native()`.
  static Platform& platform();
  /// Uses `platform` (not owned) from now on; null goes back to the native one.
  static void setPlatform(Platform* platform);
  /// Sets what `Quit` does (the app asks its engine to stop); empty removes it.
  static void setQuitHandler(std::function<void()> handler);
};

}  // namespace pd
