#pragma once
#include "engine/os/Platform.h"

#include <vector>

namespace pd {

/// The desktop stand-ins for the device's services: the system's address opener (`xdg-open`, started without
/// a shell), the clipboard for sharing, log lines for vibrating and native calls, and the desktop folder
/// conventions for saves and settings.
class DesktopPlatform : public Platform {
 public:
  /// Runs a program from its argv (no shell); true when it started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  /// The program that opens addresses on this desktop.
  static constexpr const char* kOpener = "xdg-open";

  /// Starts programs with `launcher`, or for real when it is empty.
  explicit DesktopPlatform(Launcher launcher = {});

  std::string name() const override { return "desktop"; }
  bool openAddress(const std::string& url) override;
  bool storeLinksOpenInApp() const override { return false; }
  void share(const std::string& text) override;
  void vibrate() override;
  bool callNative(const std::string& className, const std::string& method) override;

  /// `$XDG_DATA_HOME/paradrop`, else `~/.local/share/paradrop`.
  std::filesystem::path saveDirectory() const override;
  /// `$XDG_CONFIG_HOME/paradrop/settings.json`, else `~/.config/paradrop/settings.json`.
  std::filesystem::path settingsFile() const override;
  /// `$PARADROP_CONTENT`, else `./content`, else the source tree's `content/`.
  std::filesystem::path contentDirectory() const override;

  /// Asks the loop to stop; the process ends when `main` returns.
  void quit(const std::function<void()>& stopGame) override { stopGame(); }

  /// The home folder: `$HOME`, else the account's entry, else the temporary folder.
  static std::filesystem::path homeDirectory();

 private:
  Launcher launcher_;
};

}  // namespace pd
