/*
 * Turns encoded sound bytes into interleaved float samples between -1 and 1, and changes the rate
 * of clips already decoded. decode() picks a decoder by the first four bytes; each decoder refuses
 * unsupported channel counts, rates and lengths, and returns either a clip or an error text that
 * starts with the clip's name. resampledSamples() repeats the size arithmetic of resample(), so a
 * caller can check the converted size before paying for it. Nothing is kept between calls.
 */
#include "engine/audio/ClipDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace pd {

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;

// Builds the value from single bytes, lowest first, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 gives 44100. Each byte is widened before its shift, which keeps the top
// byte out of a signed int's sign bit.
std::uint32_t readU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

ClipResult fail(const std::string& name, const std::string& why) { return {std::nullopt, name + ": " + why}; }

// Reads one sample at p and scales it by the format's full range. The caller must have checked the
// bit depth already: any depth other than 8, 16 or 24 is read as four bytes.
float sampleAt(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    // Copied rather than cast, because a sample may sit at an address not aligned for a float.
    std::memcpy(&f, p, sizeof f);
    // NaN and infinity become silence; otherwise one bad sample would spread into its neighbours
    // through interpolation and into the whole mix.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1, 128 gives 0 and 255
      // gives about 0.992.
      return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(readU16(p)) / 32768.0f;
    case 24: {
      std::int32_t v = std::int32_t(p[0]) | std::int32_t(p[1]) << 8 | std::int32_t(p[2]) << 16;
      // Extends the sign of a 24-bit value: FF FF FF reads as 16777215 and becomes -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(readU32(p))) / 2147483648.0f;
  }
}

ClipResult tooLong(const std::string& name, std::size_t samples, std::size_t maxSamples) {
  return fail(name, "clip of " + std::to_string(samples) + " samples is over the limit of " +
                        std::to_string(maxSamples));
}

}  // namespace

ClipResult ClipDecoder::decodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                  std::size_t maxSamples) {
  // The length test comes first so that neither comparison reads past a short buffer. The size
  // field in bytes 4 to 7 is not used; the walk below goes by the real buffer length.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail(name, "not a RIFF/WAVE file");

  bool haveFormat = false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::span<const std::uint8_t> data;
  bool haveData = false;

  std::size_t at = 12;
  // Walks the chunks, each an id and a size of four bytes apiece followed by the body. Format and
  // data are only noted here and checked after the loop, so their order in the file does not
  // matter; if an id repeats, the later chunk wins.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = readU32(chunk + 4);
    const std::size_t bodyAt = at + 8;
    // A data chunk cut short by a truncated file still plays what is there.
    const std::size_t available = std::min(size, bytes.size() - bodyAt);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) return fail(name, "format chunk too short");
      const std::uint8_t* f = bytes.data() + bodyAt;
      format = readU16(f);
      channels = readU16(f + 2);
      // Capped so the cast to int cannot turn negative; a capped value is then refused by the rate
      // check.
      rate = static_cast<int>(std::min<std::uint32_t>(readU32(f + 4), 0x7fffffff));
      bits = readU16(f + 14);
      if (format == 0xFFFE && available >= 26) format = readU16(f + 24);  // extensible: sub-format tag
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.subspan(bodyAt, available);
      haveData = true;
    }
    // Compared by subtraction so a huge size cannot overflow the sum. bodyAt never exceeds the
    // buffer length here, because the loop condition made room for the header.
    if (size > bytes.size() - bodyAt) break;
    // A 5-byte body at 20 puts the next chunk at 26, not 25.
    at = bodyAt + size + (size & 1);  // chunks are padded to even length
  }

  if (!haveFormat) return fail(name, "no format chunk");
  if (!haveData) return fail(name, "no data chunk");
  const bool isFloat = format == 3;
  if (format != 1 && !isFloat) return fail(name, "unsupported encoding " + std::to_string(format));
  // After this check the byte width is a whole, non-zero number, which the division below and
  // sampleAt() rely on.
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail(name, "unsupported sample size " + std::to_string(bits));
  if (channels != 1 && channels != 2)
    return fail(name, "only mono or stereo, not " + std::to_string(channels) + " channels");
  if (rate < kMinRate || rate > kMaxRate) return fail(name, "sample rate out of range: " + std::to_string(rate));

  const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(channels);
  // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a
  // frame, give 2 frames.
  const std::size_t frames = data.size() / frameBytes;
  if (frames * static_cast<std::size_t>(channels) > maxSamples)
    return tooLong(name, frames * static_cast<std::size_t>(channels), maxSamples);
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate;
  clip.channels = channels;
  clip.samples.resize(frames * static_cast<std::size_t>(channels));
  const std::size_t step = static_cast<std::size_t>(bits / 8);
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = sampleAt(data.data() + i * step, bits, isFloat);
  return {std::move(clip), {}};
}

ClipResult ClipDecoder::decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name,
                                  std::size_t maxSamples) {
  // stb_vorbis takes the length as an int, so a larger buffer could not be passed on.
  if (bytes.size() > static_cast<std::size_t>(0x7fffffff)) return fail(name, "file too large");
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return fail(name, "not a readable Ogg Vorbis stream");
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const int channels = info.channels;
  const int rate = static_cast<int>(std::min<unsigned>(info.sample_rate, 0x7fffffff));
  // From here on failures are stored rather than returned, so every path reaches
  // stb_vorbis_close() at the end.
  ClipResult result;
  if (channels != 1 && channels != 2) {
    result = fail(name, "only mono or stereo, not " + std::to_string(channels) + " channels");
  } else if (rate < kMinRate || rate > kMaxRate) {
    result = fail(name, "sample rate out of range: " + std::to_string(rate));
  } else {
    // Decoded a block at a time, so a stream that claims or holds too much is stopped at the limit.
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    clip.channels = channels;
    // The size counts shorts, not frames: one call yields up to 4096 mono frames or 2048 stereo
    // frames.
    short block[4096];
    for (;;) {
      const int got = stb_vorbis_get_samples_short_interleaved(v, channels, block, 4096);
      // Zero frames marks the end of the stream. A stream that yields none at all still succeeds,
      // with an empty clip.
      if (got <= 0) break;
      const std::size_t n = static_cast<std::size_t>(got) * static_cast<std::size_t>(channels);
      // Tested before the block is appended, so the clip never grows past maxSamples.
      if (clip.samples.size() + n > maxSamples) {
        result = tooLong(name, clip.samples.size() + n, maxSamples);
        break;
      }
      for (std::size_t i = 0; i < n; ++i) clip.samples.push_back(block[i] / 32768.0f);
    }
    // An empty error means the loop reached the end of the stream. After a stop at the limit the
    // error is set, and the partial clip is discarded.
    if (result.error.empty()) result = {std::move(clip), {}};
  }
  stb_vorbis_close(v);
  return result;
}

ClipResult ClipDecoder::decode(std::span<const std::uint8_t> bytes, const std::string& name,
                               std::size_t maxSamples) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes, name, maxSamples);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes, name, maxSamples);
  return fail(name, "neither WAV nor Ogg Vorbis");
}

// Must stay in step with resample(): the same early-out cases and the same rounding. 100 stereo
// frames going from 48000 to 32000 have a ratio of 1.5, so 66.67 rounds up to 67 frames, or 134
// samples.
std::size_t ClipDecoder::resampledSamples(const AudioClip& clip, int targetRate) {
  if (clip.sampleRate == targetRate || clip.frames() == 0 || targetRate <= 0) return clip.samples.size();
  const double ratio = static_cast<double>(clip.sampleRate) / targetRate;
  return static_cast<std::size_t>(std::ceil(static_cast<double>(clip.frames()) / ratio)) *
         static_cast<std::size_t>(clip.channels);
}

AudioClip ClipDecoder::resample(const AudioClip& clip, int targetRate) {
  if (clip.sampleRate == targetRate || clip.frames() == 0 || targetRate <= 0) {
    AudioClip same = clip;
    // An empty clip has nothing to convert but still takes the new rate; a target of zero or less
    // leaves the clip's own rate in place.
    if (targetRate > 0) same.sampleRate = targetRate;
    return same;
  }
  const std::size_t inFrames = clip.frames();
  const int ch = clip.channels;
  const double ratio = static_cast<double>(clip.sampleRate) / targetRate;
  const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) / ratio));
  AudioClip out;
  out.name = clip.name;
  out.sampleRate = targetRate;
  out.channels = ch;
  out.samples.resize(outFrames * static_cast<std::size_t>(ch));
  // Signed, because the neighbour before the first frame has index -1 until it is clamped.
  const auto last = static_cast<std::ptrdiff_t>(inFrames) - 1;
  const float* in = clip.samples.data();
  float* dst = out.samples.data();
  const auto stride = static_cast<std::size_t>(ch);
  // Catmull-Rom through the four neighbouring input frames; past either end the end frame repeats.
  auto interpolate = [](float p0, float p1, float p2, float p3, float t) {
    // At t = 0 this gives p1 and at t = 1 it gives p2, so the curve passes through the input
    // samples. Between them it can overshoot: 0, 1, 1, 0 at t = 0.5 gives 1.125, which the clamp
    // brings back to 1.
    const float v = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    return std::clamp(v, -1.0f, 1.0f);
  };
  for (std::size_t i = 0; i < outFrames; ++i) {
    // Computed from i each time instead of adding the ratio up, so rounding errors do not build up
    // over a long clip.
    const double pos = static_cast<double>(i) * ratio;
    const auto i1 = static_cast<std::ptrdiff_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i1));
    float* o = dst + i * stride;
    // All four neighbours, i1 - 1 to i1 + 2, must exist: in a clip of 10 frames that holds for i1
    // from 1 to 7.
    if (i1 >= 1 && i1 + 2 <= last) {
      // Away from the ends (nearly every frame) the neighbours are read in place, without clamping.
      const float* p = in + static_cast<std::size_t>(i1 - 1) * stride;
      for (std::size_t c = 0; c < stride; ++c) o[c] = interpolate(p[c], p[stride + c], p[2 * stride + c], p[3 * stride + c], t);
      continue;
    }
    // With a single input frame all four reads land on it, and the output is constant.
    auto at = [&](std::ptrdiff_t frame, std::size_t c) {
      return in[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(frame, 0, last)) * stride + c];
    };
    for (std::size_t c = 0; c < stride; ++c) o[c] = interpolate(at(i1 - 1, c), at(i1, c), at(i1 + 1, c), at(i1 + 2, c), t);
  }
  return out;
}

}  // namespace pd
