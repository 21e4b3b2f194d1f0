#pragma once

#include <cstdint>
#include <string>

namespace pd {

/// One entry of the record of what the game asked the audio to do, for tests and the driver.
struct PlayRecord {
  /// Play: a source's own clip started; OneShot: layered on a source; AtPoint: a free sound in the world;
  /// Stop: a playing sound was stopped.
  enum class Kind { Play, OneShot, AtPoint, Stop };
  Kind kind = Kind::Play;
  std::string clip;
  float volume = 1.0f;
  std::string source;       ///< Name of the object that played it ("" for sounds at a point).
  double time = 0.0;        ///< Real time of the frame it happened in.
  std::uint64_t frame = 0;  ///< Frames completed when it happened.

  /// Lower-case name of the kind ("play", "oneshot", "atpoint", "stop").
  static const char* kindName(Kind kind);
};

}  // namespace pd
