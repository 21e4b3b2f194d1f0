/*
 * Tests the mixer without any audio device. Each test queues commands with send(), advances the
 * mixer block by block with render(), and checks the interleaved left and right samples, the voice
 * count or the events that poll() hands back. The clips hold a constant value, so an expected
 * sample is just that value times a gain. Commands carry clips by pointer, so each test keeps its
 * clips in named locals for as long as it renders.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>
#include <vector>

namespace pd {
namespace {

// Clips and mixers share this rate, so at pitch 1 each output frame uses one clip frame and
// lengths can be compared directly in frames.
constexpr int kRate = 1000;

// The buffer holds frames * channels interleaved values. In stereo the right side has the opposite
// sign, so swapped or merged channels would show in the sums.
AudioClip constant(float value, std::size_t frames, int channels = 1) {
  AudioClip c{"dc", kRate, channels, std::vector<float>(frames * static_cast<std::size_t>(channels), value)};
  if (channels == 2)
    for (std::size_t i = 1; i < c.samples.size(); i += 2) c.samples[i] = -value;  // right = -left
  return c;
}

// Stores only the address of the clip: pass a named clip that outlives the rendering, since a
// temporary would leave the command pointing at nothing.
MixerCommand play(VoiceId id, const AudioClip& clip, float left = 1, float right = 1, float pitch = 1,
                  bool loop = false) {
  return {MixerCommand::Kind::Play, id, &clip, left, right, pitch, loop};
}

// Empties the event queue, so a second call returns only what has arrived since the first.
std::vector<MixerEvent> events(Mixer& m) {
  std::vector<MixerEvent> out;
  while (auto e = m.poll()) out.push_back(*e);
  return out;
}

TEST(Mixer, SumsVoicesWithTheirGainsAndClips) {
  Mixer m(kRate);
  const AudioClip mono = constant(0.25f, 100), stereo = constant(0.5f, 100, 2);
  m.send(play(1, mono, 1.0f, 0.5f));
  m.send(play(2, stereo, 1.0f, 1.0f));
  std::vector<float> out(20);
  m.render(out.data(), 10);
  // Left is 0.25 * 1 + 0.5 * 1 = 0.75 and right is 0.25 * 0.5 - 0.5 * 1 = -0.375: the mono clip
  // feeds both sides, each with its own gain.
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.125f - 0.5f);
  EXPECT_EQ(m.activeVoices(), 2u);

  // Loud sums are held to full scale instead of wrapping.
  m.send(play(3, stereo, 4.0f, 4.0f));
  // Voices 1 and 2 still sound, so the unlimited sums would be 0.75 + 0.5 * 4 = 2.75 on the left
  // and -0.375 - 2 = -2.375 on the right.
  m.render(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], -1.0f);
}

TEST(Mixer, ClipsEndOnTimeAndLoopsWrap) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
    std::size_t framesUntilEnd;  // 0: still playing after 1000 frames
  };
  const Case cases[] = {{"plain", 1.0f, false, 100},
                        {"double speed", 2.0f, false, 50},
                        {"half speed", 0.5f, false, 200},
                        {"loop", 1.0f, true, 0}};
  const AudioClip clip = constant(0.5f, 100);
  for (const Case& c : cases) {
    Mixer m(kRate);
    m.send(play(7, clip, 1, 1, c.pitch, c.loop));
    std::size_t frames = 0;
    bool ended = false;
    std::vector<float> out(2 * 10);
    // An end is noticed only after a whole block of 10 frames, so framesUntilEnd has to be a
    // multiple of 10 for the exact comparison below.
    while (frames < 1000 && !ended) {
      m.render(out.data(), 10);
      frames += 10;
      for (const auto& e : events(m)) ended = ended || (e.voice == 7 && e.kind == MixerEvent::Kind::Ended);
    }
    if (c.framesUntilEnd == 0) {
      EXPECT_FALSE(ended) << c.what;
      EXPECT_FLOAT_EQ(out[0], 0.5f) << c.what << " keeps sounding past its length";
    } else {
      EXPECT_TRUE(ended) << c.what;
      EXPECT_EQ(frames, c.framesUntilEnd) << c.what;
    }
  }
}

TEST(Mixer, SilentRenderingKeepsTheSameClock) {
  // The null output advances without samples; sounds must end exactly when they would have been heard out.
  const AudioClip clip = constant(0.5f, 250);
  Mixer heard(kRate), silent(kRate);
  heard.send(play(1, clip));
  silent.send(play(1, clip));
  std::vector<float> out(2 * 60);
  // The 250 frames run out inside the fifth block (frames 240 to 300), so the counts must agree in
  // the four blocks before the end as well as in the one that has it.
  for (int block = 0; block < 5; ++block) {
    heard.render(out.data(), 60);
    silent.render(nullptr, 60);
    EXPECT_EQ(events(heard).size(), events(silent).size()) << "block " << block;
  }
  EXPECT_EQ(heard.activeVoices(), 0u);
  EXPECT_EQ(silent.activeVoices(), 0u);
}

TEST(Mixer, GainChangesAndStopsGlideOverOneBlock) {
  Mixer m(kRate);
  const AudioClip clip = constant(1.0f, 1000);
  m.send(play(1, clip, 0.0f, 0.0f, 1, true));
  std::vector<float> out(2 * 10);
  m.render(out.data(), 10);
  m.send({MixerCommand::Kind::Update, 1, nullptr, 1.0f, 1.0f, 1.0f, true});
  m.render(out.data(), 10);
  EXPECT_GT(out[0], 0.0f);
  EXPECT_LT(out[0], 0.2f) << "starts low, no jump";
  // Index 18 is the left sample of the tenth and last frame, 2 * 9.
  EXPECT_FLOAT_EQ(out[18], 1.0f) << "reaches the new gain by the end of the block";

  m.send({MixerCommand::Kind::Stop, 1});
  m.render(out.data(), 10);
  EXPECT_GT(out[0], 0.8f) << "fades from where it was";
  EXPECT_NEAR(out[18], 0.0f, 1e-6f) << "silent by the end of the block";
  EXPECT_EQ(m.activeVoices(), 0u);
  m.render(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  const auto e = events(m);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, MixerEvent::Kind::Ended);
}

TEST(Mixer, FullMixerReplacesOldestOneShotButNeverALoop) {
  // The second argument limits the mixer to two voices.
  Mixer m(kRate, 2);
  const AudioClip clip = constant(0.1f, 1000);
  std::vector<float> out(2 * 10);
  m.send(play(1, clip));
  m.send(play(2, clip));
  m.send(play(3, clip));  // takes the place of 1
  m.render(out.data(), 10);
  auto e = events(m);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].voice, 1u);
  EXPECT_EQ(m.activeVoices(), 2u);

  m.send({MixerCommand::Kind::StopAll});
  m.send(play(4, clip, 1, 1, 1, true));
  m.send(play(5, clip, 1, 1, 1, true));
  m.send(play(6, clip));  // nowhere to go
  m.render(out.data(), 10);
  e = events(m);
  // Only the last event is checked, because events for the voices that StopAll ended may come
  // before it.
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back().voice, 6u);
  EXPECT_EQ(e.back().kind, MixerEvent::Kind::Dropped);
  EXPECT_EQ(m.activeVoices(), 2u);
}

}  // namespace
}  // namespace pd
