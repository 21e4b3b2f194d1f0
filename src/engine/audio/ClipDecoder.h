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

/// Turns WAV or Ogg Vorbis bytes into clips and converts clips to the mixer's rate. A clip longer than
/// `maxSamples` (frames × channels) is refused before its samples are allocated.
class ClipDecoder {
 public:
  /// Samples a clip may hold unless told otherwise: 64 MB of floats, about three minutes of stereo at 48 kHz.
  static constexpr std::size_t kMaxSamples = std::size_t{16} << 20;

  /// Decodes RIFF/WAVE bytes: PCM 8, 16, 24 or 32 bits or 32-bit float, mono or stereo.
  static ClipResult decodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::size_t maxSamples = kMaxSamples);
  /// Decodes Ogg Vorbis bytes, mono or stereo.
  static ClipResult decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::size_t maxSamples = kMaxSamples);
  /// Picks the decoder from the leading magic bytes.
  static ClipResult decode(std::span<const std::uint8_t> bytes, const std::string& name,
                           std::size_t maxSamples = kMaxSamples);
  /// Samples the clip holds once converted to targetRate (what resample() would allocate).
  static std::size_t resampledSamples(const AudioClip& clip, int targetRate);
  /// Returns the clip converted to targetRate with cubic interpolation.
  static AudioClip resample(const AudioClip& clip, int targetRate);
};

}  // namespace pd
