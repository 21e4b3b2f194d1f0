#pragma once
#include "app/AppOptions.h"
#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <memory>

namespace pd {

class Engine;

/// The game process: settings, the saved store, the engine with its systems and the first scene, then
/// the real-time window loop or one of the headless runs (frames, driver, script, autoplay).
class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Runs the game to its end; returns the process exit status.
  int run();

 private:
  int startUp();
  int openWindow();
  int runHeadless();
  int runWindowed();
  /// Runs the `--drive` or `--script` session; `screenshots` gives its `screenshot` command a window.
  int runDriver(bool screenshots);
  void windowFrame();
  void pollWindowEvents();
  std::filesystem::path profileDir() const;

  AppOptions options_;
  std::filesystem::path scratchProfile_;  // the autoplay's own profile when none was given; removed at exit
  PrefsStore store_;                // opened at start; outlives the engine, whose last act commits it
  std::unique_ptr<Engine> engine_;
  uint64_t lastCounter_ = 0;  // the window run's clock at the previous frame; 0 before the first
};

}  // namespace pd
