#pragma once
#include <cstdint>
#include <iosfwd>

namespace pd {

class Engine;

/// The headless autoplay: plays the loaded scene on its own for a while and prints a progress line each
/// second of game time, so a machine without a display still shows the game running.
class Autoplay {
 public:
  /// Frames played when no count is given: ten seconds at the default step.
  static constexpr uint64_t kDefaultFrames = 600;
  /// Plays `frames` frames (fewer if the game quits); returns 0, or 1 when no scene is loaded.
  static int run(Engine& engine, uint64_t frames, std::ostream& out);
};

}  // namespace pd
