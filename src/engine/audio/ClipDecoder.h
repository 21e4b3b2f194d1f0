#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pd {

/// A decoded clip or the reason it could not be decoded.
struct ClipResult {
  std::optional<AudioClip> clip;  ///< Set on success.
  std::string error;              ///< Set on failure.

  explicit operator bool() const { return clip.has_value(); }
};

/// Turns WAV or Ogg Vorbis bytes into clips and converts clips to the mixer's rate.
class ClipDecoder {
 public:
  /// Decodes RIFF/WAVE bytes: PCM 8, 16, 24 or 32 bits or 32-bit float, mono or stereo.
  static ClipResult decodeWav(std::span<const std::uint8_t> bytes, const std::string& name);
  /// Decodes Ogg Vorbis bytes, mono or stereo.
  static ClipResult decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name);
  /// Picks the decoder from the leading magic bytes.
  static ClipResult decode(std::span<const std::uint8_t> bytes, const std::string& name);
  /// Returns the clip converted to targetRate with cubic interpolation.
  static AudioClip resample(const AudioClip& clip, int targetRate);
};

}  // namespace pd
