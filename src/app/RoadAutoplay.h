#pragma once
#include "app/Autoplay.h"

#include <cstdint>
#include <iosfwd>

namespace pd {

class Engine;

/// The whole road played as a player walks it, from the start-up loading screen: the menu, the level
/// selection (tapping the chosen open level), the parachute intro (jump, open the canopy, hold boost), the
/// pre-level loading screen, the level itself (played by the autoplay's pilot), the result panel and back to
/// the menu. One line per step; exit status as the autoplay's: a won level that got back to the menu is a win.
class RoadAutoplay {
 public:
  /// Frames played when no count is given: seven minutes of game time at the default step.
  static constexpr uint64_t kDefaultFrames = 60 * 420;

  static int run(Engine& engine, int level, uint64_t frames, std::ostream& out, Autoplay::Step step = {});
};

}  // namespace pd
