#pragma once
#include "app/Autoplay.h"

#include <cstdint>
#include <iosfwd>

namespace pd {

class Engine;

/// The road walked many times in one run, to find what a long session leaks: each trip plays the next
/// level (from `firstLevel`, wrapping after the last one the menu offers), and after each the process's
/// resident memory and open files are printed. The levels a trip needs are opened in the store first.
class SoakAutoplay {
 public:
  /// Plays `trips` trips of at most `framesPerTrip` frames each. kWon when every trip got back to the menu,
  /// kNotWon when one did not (the menu is then loaded and the soak goes on), kCannotPlay when no scene is
  /// loaded.
  static int run(Engine& engine, int trips, int firstLevel, uint64_t framesPerTrip, std::ostream& out,
                 Autoplay::Step step = {});
};

}  // namespace pd
