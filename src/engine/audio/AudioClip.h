#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pd {

/// Decoded sound: interleaved float samples (mono or stereo) at one sample rate.
struct AudioClip {
  std::string name;            ///< Name the game uses for it ("shot_pistol").
  int sampleRate = 0;          ///< Frames per second.
  int channels = 1;            ///< 1 mono or 2 stereo.
  std::vector<float> samples;  ///< channels * frames() values in [-1, 1].

  /// Number of sample frames (one value per channel each).
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  /// Length in seconds.
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace pd
