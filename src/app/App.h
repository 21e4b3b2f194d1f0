#pragma once
#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/FrameTimes.h"
#include "engine/prefs/PrefsStore.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace pd {

class Engine;
class RenderSystem;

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
  // The steps of starting up; each returns the exit status, 0 to go on.
  int loadSettings(const std::filesystem::path& content);
  int openStore();
  int startEngine(const std::filesystem::path& content);
  int loadFirstScene(const std::filesystem::path& content);
  int openWindow();
  int runHeadless();
  /// The automatic player as the options ask: a soak, the road, or one level (each frame one `step`).
  int autoplay(const Autoplay::Step& step);
  int runWindowed();
  /// The window run's frames (autoplay, or until `--frames` or a quit); its exit status.
  int runWindowLoop(RenderSystem& render, const std::function<void(bool)>& shotDone);
  /// Runs the `--drive` or `--script` session; `screenshots` gives its `screenshot` command a window.
  int runDriver(bool screenshots);
  void windowFrame();
  void pollWindowEvents();
  std::filesystem::path profileDir() const;
  /// Logs (at debug level) how long the start took, to the end of the first frame.
  void reportStartUp() const;

  AppOptions options_;
  std::filesystem::path scratchProfile_;  // the autoplay's own profile when none was given; removed at exit
  PrefsStore store_;                // opened at start; outlives the engine, whose last act commits it
  std::unique_ptr<Engine> engine_;
  std::chrono::steady_clock::time_point runStarted_;  // when run() began, for the start-up figure
  // Processor time at run()'s start, once the systems were made, and once the first scene was loaded.
  std::clock_t cpuAtRun_ = 0, cpuAtSystems_ = 0, cpuAtScene_ = 0;
  uint64_t lastCounter_ = 0;  // the window run's clock at the previous frame; 0 before the first
  std::optional<FrameTimes> measured_;  // with --measure: the frame times so far
};

}  // namespace pd
