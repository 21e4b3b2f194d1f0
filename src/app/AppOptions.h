#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pd {

/// What the command line asked the game to do.
struct AppOptions {
  bool headless = false;             ///< no window, no GL, no audio device; virtual time in fixed steps
  std::string profile;               ///< folder of the saved store and the player's settings; empty: the default
  bool freshProfile = false;         ///< start from an empty store in `profile`
  uint64_t seed = 1;                 ///< the random generator's seed
  double step = 1.0 / 60.0;          ///< seconds of one headless frame and of one physics step
  std::string scene;                 ///< the first scene, by name or build index; empty: index 0
  bool drive = false;                ///< read driver commands on standard input
  std::string script;                ///< read driver commands from this file, stop at the first error
  std::optional<uint64_t> frames;    ///< run this many frames and exit
  std::vector<std::string> sets;     ///< settings overrides, "key.path=value"
  std::string screenshot;            ///< with a window: the last frame as a PNG
  bool autoplay = false;             ///< headless play of the first scene, printing progress
  int level = 0;                     ///< with autoplay: the level played on the level scene
  bool road = false;                 ///< autoplay of the whole road from the start-up screen (no --level, --scene)
  int soak = 0;                      ///< with autoplay: walk the road this many times in a row, watching memory
  bool window = false;               ///< with autoplay: play in a window to watch, instead of headless
  std::string logLevel = "warn";     ///< console log level
  std::optional<double> measure;     ///< with a window: seconds of frames to time, then print their percentiles

  /// Reads the command line. Returns an exit status when the program should end now (help, version,
  /// bad arguments); the text to print is in `message`, for standard output when the status is 0.
  static std::optional<int> parse(int argc, char** argv, AppOptions& out, std::string& message);
};

}  // namespace pd
