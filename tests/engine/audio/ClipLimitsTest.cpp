#include "engine/audio/ClipDecoder.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace pd {
namespace {

namespace fs = std::filesystem;

// An 8-bit mono WAV of `frames` silent frames at `rate`.
void writeWav(const fs::path& path, int rate, std::size_t frames) {
  auto u32 = [](std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [](std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v));
    f.put(static_cast<char>(v >> 8));
  };
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  u32(f, static_cast<std::uint32_t>(36 + frames));
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, static_cast<std::uint32_t>(rate));
  u32(f, static_cast<std::uint32_t>(rate));
  u16(f, 1);
  u16(f, 8);
  f.write("data", 4);
  u32(f, static_cast<std::uint32_t>(frames));
  const std::string silence(frames, '\x80');
  f.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Clips are converted to the mixer's rate at load, so a small file at a low rate can ask for a great deal of
// memory: what is over the bound is refused with one log line, and the game goes on with its other sounds.
TEST(ClipLimitsTest, OversizedClipsAreRefusedWithOneLineAndOthersStillLoad) {
  const fs::path dir = fs::temp_directory_path() / ("pd-clip-limits-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  writeWav(dir / "slow.wav", 1000, 4u << 20);    // 4 MB at 1 kHz: 192 M samples at 48 kHz
  writeWav(dir / "long.wav", 48000, 20u << 20);  // 20 M samples before any conversion
  writeWav(dir / "click.wav", 48000, 4800);
  log::clearCaptured();

  ClipLibrary clips(dir, 48000);
  for (const char* name : {"slow", "long"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(clips.get(name), nullptr);
    EXPECT_EQ(clips.get(name), nullptr);  // asked again: still refused, not logged again
    const auto lines = log::takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("over the"), std::string::npos) << lines[0];
  }
  const AudioClip* click = clips.get("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->frames(), 4800u);
  fs::remove_all(dir);
}

TEST(ClipLimitsTest, TheDecoderStopsAtItsLimitBeforeAllocating) {
  const fs::path file = fs::temp_directory_path() / ("pd-clip-limit-" + std::to_string(::getpid()) + ".wav");
  writeWav(file, 8000, 1000);
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(ClipDecoder::decode(bytes, "c", 1000));
  const ClipResult refused = ClipDecoder::decode(bytes, "c", 999);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("over the limit"), std::string::npos);
  fs::remove(file);
}

// A headless run never reads samples, so its clips skip the conversion and keep only their length; a library
// that is heard, in the same process, still gets the converted sound rather than that silent copy.
TEST(ClipLibrarySilentTest, UnheardClipsKeepTheirLengthAndHeardOnesStillSound) {
  const fs::path sounds = fs::path(PARADROP_SOURCE_DIR) / "content" / "sounds";
  ClipLibrary unheard(sounds, 48000);
  unheard.setSamplesHeard(false);
  ClipLibrary heard(sounds, 48000);
  const AudioClip* silent = unheard.get("music_ingame");
  const AudioClip* music = heard.get("music_ingame");
  ASSERT_NE(silent, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(silent->frames(), music->frames());
  EXPECT_EQ(silent->channels, music->channels);
  EXPECT_EQ(silent->sampleRate, 48000);
  float loudest = 0.0f, silentLoudest = 0.0f;
  for (float s : music->samples) loudest = std::max(loudest, std::abs(s));
  for (float s : silent->samples) silentLoudest = std::max(silentLoudest, std::abs(s));
  EXPECT_GT(loudest, 0.1f);
  EXPECT_EQ(silentLoudest, 0.0f);
}

}  // namespace
}  // namespace pd
