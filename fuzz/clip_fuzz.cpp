// Sound clips: decode WAV or Ogg Vorbis bytes and convert them to the mixer's rate, within the clip bounds.
#include "FuzzSupport.h"

#include "engine/audio/ClipDecoder.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A smaller bound than the game's keeps each run fast; the bound itself is what is under test.
  constexpr std::size_t kMaxSamples = std::size_t{1} << 20;
  pd::ClipResult result = pd::ClipDecoder::decode(std::span(data, size), "fuzz", kMaxSamples);
  if (!result) return 0;
  if (pd::ClipDecoder::resampledSamples(*result.clip, 48000) <= kMaxSamples)
    (void)pd::ClipDecoder::resample(*result.clip, 48000);
  return 0;
}
