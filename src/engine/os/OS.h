#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pd {

/// The device services game code asks for: opening addresses, vibrating, sharing, quitting, the app's identity.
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

  /// Replaces how programs are started; an empty launcher restores the real one.
  static void setLauncher(Launcher launcher);
  /// Sets what `Quit` does (the app asks its engine to stop); empty removes it.
  static void setQuitHandler(std::function<void()> handler);
  /// The program that opens addresses on this desktop.
  static constexpr const char* kOpener = "xdg-open";
};

}  // namespace pd
