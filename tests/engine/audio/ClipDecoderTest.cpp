/*
 * Feeds the clip decoder WAV files assembled in memory, then the game's real sound files. Small
 * helpers write the little-endian fields, wrap them in chunks and join the chunks into a file, so
 * a test can describe a valid or deliberately broken file in one expression. Successful results
 * are compared sample by sample, and refusals by a fragment of their error text. Resampling is
 * checked against a sine computed directly at the target rate.
 */
#include "engine/audio/ClipDecoder.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pd {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as WAV requires: 1000 is written as e8 03 00 00.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The id must have at least four characters, hence the trailing space in "fmt ". The size field
// gives the true length, while an odd body gets one extra zero byte to keep the next chunk on an
// even offset: a 3-byte body is stored as size 3 followed by 4 bytes.
void chunk(Bytes& b, const char* id, const Bytes& body) {
  b.insert(b.end(), id, id + 4);
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}
// Lays out the 16-byte format chunk. The byte rate and frame size are derived from the other
// values: 22050 Hz mono at 16 bits gives 44100 bytes a second and 2 bytes a frame. Nothing is
// validated, so tests can describe formats the decoder must refuse.
Bytes fmt(int format, int channels, int rate, int bits) {
  Bytes f;
  put16(f, static_cast<std::uint16_t>(format));
  put16(f, static_cast<std::uint16_t>(channels));
  put32(f, static_cast<std::uint32_t>(rate));
  put32(f, static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(f, static_cast<std::uint16_t>(channels * bits / 8));
  put16(f, static_cast<std::uint16_t>(bits));
  return f;
}
// Chunks and ids are paired by index, so there must be an id for each chunk. The RIFF size counts
// the "WAVE" tag and the chunks but not the 8 bytes before them, hence the + 4.
Bytes wav(const std::vector<Bytes>& chunks, const std::vector<const char*>& ids) {
  Bytes body;
  for (std::size_t i = 0; i < chunks.size(); ++i) chunk(body, ids[i], chunks[i]);
  Bytes out = {'R', 'I', 'F', 'F'};
  put32(out, static_cast<std::uint32_t>(body.size() + 4));
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(ClipDecoder, ReadsEverySupportedSampleFormat) {
  struct Case {
    const char* what;
    int format, channels, bits;
    Bytes data;
    std::vector<float> expected;
  };
  Bytes float32(8);
  const float fl[2] = {0.25f, -1.0f};
  std::memcpy(float32.data(), fl, 8);
  // Integer samples are scaled by half their range. An 8-bit value is centred on 128, so 255
  // becomes 127/128; the 16-bit bytes 00 80 are -32768, which becomes -1; the 24-bit bytes 00 00
  // c0 are -4194304 of 8388608, which is -0.5. Format 3 marks float data, which passes through
  // unchanged.
  const Case cases[] = {
      {"8-bit unsigned", 1, 1, 8, {0, 128, 255}, {-1.0f, 0.0f, 127 / 128.0f}},
      {"16-bit stereo",
       1,
       2,
       16,
       {0x00, 0x80, 0xff, 0x7f, 0x00, 0x40, 0x00, 0x00},
       {-1.0f, 32767 / 32768.0f, 0.5f, 0.0f}},
      {"24-bit", 1, 1, 24, {0x00, 0x00, 0xc0}, {-0.5f}},
      {"32-bit float", 3, 2, 32, float32, {0.25f, -1.0f}},
  };
  for (const Case& c : cases) {
    auto result =
        ClipDecoder::decodeWav(wav({fmt(c.format, c.channels, 22050, c.bits), c.data}, {"fmt ", "data"}), "x");
    ASSERT_TRUE(result) << c.what << ": " << result.error;
    EXPECT_EQ(result.clip->channels, c.channels) << c.what;
    EXPECT_EQ(result.clip->sampleRate, 22050);
    ASSERT_EQ(result.clip->samples.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(result.clip->samples[i], c.expected[i], 1e-6f) << c.what;
  }
}

TEST(ClipDecoder, SkipsOddChunksAndKeepsWhatATruncatedFileHolds) {
  // A metadata chunk of odd length (padded) before the data, and a data chunk claiming more than is there.
  Bytes bytes = wav({{'x', 'y', 'z'}, fmt(1, 1, 8000, 16)}, {"LIST", "fmt "});
  // The data header is appended by hand because the chunk helper would write the real size, and
  // this one has to claim 1000 bytes while 5 follow.
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  put32(bytes, 1000);
  bytes.insert(bytes.end(), {0x00, 0x40, 0x00, 0xc0, 0x11});  // two whole frames and half of a third
  auto result = ClipDecoder::decodeWav(bytes, "cut");
  ASSERT_TRUE(result) << result.error;
  // The bytes 00 40 are 16384/32768 = 0.5 and 00 c0 are -0.5; the lone fifth byte is dropped.
  EXPECT_EQ(result.clip->samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST(ClipDecoder, RefusesWhatItCannotPlay) {
  const Bytes pcm = {0, 0, 0, 0};
  struct Case {
    Bytes bytes;
    const char* error;
  };
  // Apart from the two non-WAV inputs, each case spoils one aspect of an otherwise well-formed
  // file, so the message must name that aspect.
  const Case cases[] = {
      {{'n', 'o', 'p', 'e'}, "neither WAV nor Ogg"},
      {wav({pcm}, {"data"}), "no format chunk"},
      {wav({fmt(1, 1, 22050, 16)}, {"fmt "}), "no data chunk"},
      {wav({fmt(2, 1, 22050, 4), pcm}, {"fmt ", "data"}), "unsupported encoding 2"},
      {wav({fmt(1, 1, 22050, 12), pcm}, {"fmt ", "data"}), "unsupported sample size 12"},
      {wav({fmt(1, 6, 22050, 16), pcm}, {"fmt ", "data"}), "only mono or stereo"},
      {wav({fmt(1, 1, 0, 16), pcm}, {"fmt ", "data"}), "sample rate out of range"},
      {wav({Bytes(10, 0), pcm}, {"fmt ", "data"}), "format chunk too short"},
      {Bytes{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6}, "not a readable Ogg Vorbis stream"},
  };
  for (const Case& c : cases) {
    // Goes through the general entry point rather than the WAV one, because the first and last
    // cases depend on the container being recognised from its leading bytes.
    auto result = ClipDecoder::decode(c.bytes, "bad");
    EXPECT_FALSE(result) << c.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

TEST(ClipDecoder, ResamplingKeepsLengthAndPitch) {
  // One second of a 441 Hz sine, 50 samples to a cycle, which should become 48000 frames at the
  // new rate.
  AudioClip tone{"tone", 22050, 1, {}};
  for (int i = 0; i < 22050; ++i)
    tone.samples.push_back(0.8f * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(i) / 22050.0f));
  const AudioClip up = ClipDecoder::resample(tone, 48000);
  EXPECT_EQ(up.sampleRate, 48000);
  EXPECT_NEAR(static_cast<double>(up.frames()), 48000.0, 1.0);
  // Same tone at the new rate: compare against the exact sine away from the edges.
  float worst = 0.0f;
  // Skips 100 frames at each end, where the resampler lacks neighbours on one side. Adding to i
  // instead of subtracting from the unsigned frame count avoids wraparound if the result is very
  // short.
  for (std::size_t i = 100; i + 100 < up.frames(); ++i)
    worst = std::max(worst, std::abs(up.samples[i] -
                                     0.8f * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(i) / 48000.0f)));
  EXPECT_LT(worst, 0.01f);
}

TEST(ClipDecoder, EveryShippedClipLoads) {
  const std::filesystem::path folder = std::filesystem::path(PARADROP_SOURCE_DIR) / "content" / "sounds";
  const char* names[] = {"shot_pistol",  "shot_shotgun", "shot_mp5",    "shot_ak47",      "shot_m4",     "shot_sniper",
                         "explosion",    "footstep1",    "footstep2",   "footstep3",      "footstep4",   "alert1",
                         "alert2",       "alert3",       "hit",         "death",          "click",       "play_click",
                         "reward",       "cash_count",   "checkpoint",  "level_complete", "game_over",   "music_menu",
                         "music_ingame", "reload",       "empty_click", "grenade_throw",  "horse_gallop"};
  std::uintmax_t total = 0;
  for (const char* name : names) {
    const auto path = folder / (std::string(name) + ".wav");
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // Braces make this a vector built from the stream; with parentheses the line could be read as
    // a function declaration.
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    total += bytes.size();
    auto result = ClipDecoder::decode(bytes, name);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->sampleRate, 22050) << name;
    EXPECT_EQ(result.clip->channels, 1) << name;
    EXPECT_GT(result.clip->seconds(), 0.04) << name;
    float peak = 0.0f;
    for (float s : result.clip->samples) peak = std::max(peak, std::abs(s));
    // A clip can decode correctly and still be unusable, so the loudest sample must exceed 0.3 of
    // full scale.
    EXPECT_GT(peak, 0.3f) << name << " is nearly silent";
  }
  // The limit is 4 MiB for all the listed files together, measured as stored on disk.
  EXPECT_LT(total, 4u << 20) << "the clips stay small";
}

}  // namespace
}  // namespace pd
