#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace pd {

class Engine;

/// The headless autoplay. On the level scene an automatic player (`AutoPilot`) plays the chosen level
/// through the game's own controls and a line is printed for every kill, hit and change of state and for
/// each second of game time, ending with the level's result. On any other scene it lets the scene run and
/// prints a progress line each second.
class Autoplay {
 public:
  /// The scene the autoplay plays when none is named.
  static constexpr const char* kLevelScene = "GamePlay";
  /// Frames played when no count is given: three minutes of game time at the default step.
  static constexpr uint64_t kDefaultFrames = 60 * 180;

  /// Exit statuses of run().
  enum Status : int { kWon = 0, kCannotPlay = 1, kNotWon = 3 };

  /// Before the level scene loads: the level to play, and the keys the menu and the store would have
  /// created on a first start (open levels, starting cash) when the profile has none.
  static void prepareStore(int level);
  /// Runs one frame: the engine's fixed step headless; the window run pumps its events and measures time.
  using Step = std::function<void()>;

  /// Plays at most `frames` frames, each one a call of `step` (empty: a fixed headless step). On the level scene returns kWon when the level is completed,
  /// kNotWon when it is lost or time runs out, kCannotPlay when the scene lacks what a level needs;
  /// on another scene kWon, or kCannotPlay when no scene is loaded.
  static int run(Engine& engine, uint64_t frames, std::ostream& out, Step step = {});

 private:
  static int playLevel(Engine& engine, uint64_t frames, std::ostream& out, const Step& step);
  static int watch(Engine& engine, uint64_t frames, std::ostream& out, const Step& step);
};

}  // namespace pd
