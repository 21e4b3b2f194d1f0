#pragma once
#include "engine/os/OsRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace pd {

/// The device services game code asks for: opening addresses, vibrating, sharing, quitting, the app's identity.
///
/// Tests, automation and CI never reach outside the process: while record-only (every process starts so),
/// what would leave it is logged as usual and kept in the record (`takeRecord`), and nothing is started.
/// The app switches it off only for a player's window run.
class OS {
 public:
  /// Runs a program from its argv (no shell); true when it started. Tests install one that records instead.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  /// Opens a web or store address in the browser. Anything else is refused with a log line and nothing runs.
  static bool OpenURL(const std::string& url);
  /// Vibrates the device once; a desktop writes a log line instead.
  static void Vibrate();
  /// Offers `text` to other apps: on the desktop it goes to the clipboard (when a window is up) and the log.
  static void Share(const std::string& text);
  /// Asks the game to end after this frame, through the handler the app installed.
  static void Quit();
  /// The app's package identifier, from the settings ("app.packageIdentifier").
  static std::string PackageIdentifier();
  /// The app's product name, from the settings ("app.productName").
  static std::string ProductName();

  /// Whether addresses and shares stay in the record instead of reaching the desktop (they are recorded
  /// either way).
  static void setRecordOnly(bool recordOnly);
  static bool recordOnly();
  /// What was asked since the last call (or since the start), then forgets it.
  static OsRecord takeRecord();

  /// Replaces how programs are started; an empty launcher restores the real one.
  static void setLauncher(Launcher launcher);
  /// Sets what `Quit` does (the app asks its engine to stop); empty removes it.
  static void setQuitHandler(std::function<void()> handler);
  /// The program that opens addresses on this desktop.
  static constexpr const char* kOpener = "xdg-open";
};

}  // namespace pd
