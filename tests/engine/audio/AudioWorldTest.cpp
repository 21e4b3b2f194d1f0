/*
 * Checks the sound world without an engine, by capturing the samples its mixer renders. The test
 * clip is a constant 1.0, so the level heard in each ear is directly the gain applied to it. Each
 * test sets the listener and the sound's parameters, ends a frame so that the output renders a
 * block, and then reads the last stereo pair of that block or asks the world for the voice's
 * gains.
 */
#include "engine/audio/AudioWorld.h"

#include <gtest/gtest.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace pd {
namespace {

// At 1000 samples a second a 0.02 s frame is just 20 stereo frames, which keeps the blocks small
// and the arithmetic easy.
constexpr int kRate = 1000;

/// An output that mixes real samples each frame and keeps the last block, so tests hear what played.
class CaptureOutput : public AudioOutput {
 public:
  // Keeps a reference to the caller's buffer, which must outlive this output.
  explicit CaptureOutput(std::vector<float>& last) : last_(last) {}
  bool start(Mixer& mixer) override {
    mixer_ = &mixer;
    return true;
  }
  void stop() override { mixer_ = nullptr; }
  // Must run between start and stop, as it renders through the stored mixer. Samples are
  // interleaved left and right, so the buffer holds two floats per frame and render is given half
  // its size. Rounding keeps a product such as 0.02 * 1000 from being cut to one frame less.
  void advance(double seconds) override {
    last_.assign(2 * static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
    mixer_->render(last_.data(), last_.size() / 2);
  }
  std::string name() const override { return "capture"; }

 private:
  Mixer* mixer_ = nullptr;
  std::vector<float>& last_;
};

class AudioWorldTest : public ::testing::Test {
 protected:
  // The folder does not exist, so the only clip to play is the one added here. The buffer is
  // declared before the world and so is destroyed after the output that writes to it.
  AudioWorldTest() : world(std::make_unique<CaptureOutput>(heard), "/nonexistent", kRate) {
    world.clips().add({"dc", kRate, 1, std::vector<float>(10 * kRate, 1.0f)});
  }
  /// Left and right level heard at the end of a frame.
  std::pair<float, float> level() { return {heard[heard.size() - 2], heard.back()}; }
  std::vector<float> heard;
  AudioWorld world;
};

TEST_F(AudioWorldTest, DistanceFallsOffBetweenMinimumAndMaximum) {
  struct Case {
    float distance, min, max, gain;
  };
  // Between the limits the gain is (min/d - min/max) / (1 - min/max). At distance 2 in 1..100 that
  // is (0.5 - 0.01) / 0.99, about 0.495; it reaches exactly 1 at the minimum and 0 at the maximum.
  const Case cases[] = {
      {0.0f, 1, 100, 1.0f},
      {1.0f, 1, 100, 1.0f},
      {2.0f, 1, 100, (0.5f - 0.01f) / 0.99f},
      {50.0f, 1, 100, (0.02f - 0.01f) / 0.99f},
      {100.0f, 1, 100, 0.0f},
      {1000.0f, 1, 100, 0.0f},
      {5.0f, 10, 10, 1.0f},
      {20.0f, 10, 10, 0.0f},  // no range: full inside, silent outside
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AudioWorld::distanceGain(c.distance, c.min, c.max), c.gain, 1e-5f)
        << c.distance << " in " << c.min << ".." << c.max;
}

TEST_F(AudioWorldTest, PositionalSoundsPanTowardTheirSide) {
  const float g10 = AudioWorld::distanceGain(10, 1, 100);
  struct Case {
    const char* what;
    glm::vec3 position;
    float blend;
    glm::quat listener;
    float left, right;
  };
  const glm::quat facing{1, 0, 0, 0};
  const glm::quat turned = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  // A sound straight to one side reaches the far ear at half the near ear's gain, and one ahead
  // reaches both in full. Blend mixes this with the flat level of 1: at 0.5 the left ear gets 0.5
  // * 1 + 0.5 * 0.5 * g10, which is 0.5 + 0.25 * g10.
  const Case cases[] = {
      {"flat ignores distance", {10, 0, 0}, 0.0f, facing, 1.0f, 1.0f},
      {"to the right", {10, 0, 0}, 1.0f, facing, 0.5f * g10, g10},
      {"to the left", {-10, 0, 0}, 1.0f, facing, g10, 0.5f * g10},
      {"ahead", {0, 0, 10}, 1.0f, facing, g10, g10},
      {"right of a listener turned around", {10, 0, 0}, 1.0f, turned, g10, 0.5f * g10},
      {"half blend", {10, 0, 0}, 0.5f, facing, 0.5f + 0.25f * g10, 0.5f + 0.5f * g10},
      {"out of range", {0, 0, 150}, 1.0f, facing, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    world.setListener({0, 0, 0}, c.listener);
    SoundParams p;
    p.spatialBlend = c.blend;
    p.position = c.position;
    p.minDistance = 1;
    p.maxDistance = 100;
    p.loop = true;
    const VoiceId v = world.play("dc", p, PlayRecord::Kind::Play, "test");
    world.endFrame(0.02);
    auto [l, r] = level();
    EXPECT_NEAR(l, c.left, 1e-4f) << c.what;
    EXPECT_NEAR(r, c.right, 1e-4f) << c.what;
    world.stop(v);
    // A frame after the stop clears the voice out, so the next case hears only its own sound.
    world.endFrame(0.02);
  }
}

TEST_F(AudioWorldTest, MovingTheListenerChangesWhatIsHeard) {
  SoundParams p;
  p.spatialBlend = 1;
  p.position = {0, 0, 2};
  p.loop = true;
  p.maxDistance = 100;
  const VoiceId v = world.play("dc", p, PlayRecord::Kind::Play, "test");
  world.endFrame(0.02);
  const float near = level().first;
  world.setListener({0, 0, -48}, glm::quat(1, 0, 0, 0));
  world.endFrame(0.02);
  // Moving from distance 2 to 50 drops the gain from about 0.495 to 0.0101, well under a tenth.
  EXPECT_LT(level().first, near * 0.1f);
  EXPECT_NEAR(world.gainsOf(v).first, AudioWorld::distanceGain(50, 1, 100), 1e-5f);

  world.setMasterVolume(0.5f);
  world.endFrame(0.02);
  // The gains reported for a voice already include the master volume.
  EXPECT_NEAR(world.gainsOf(v).first, 0.5f * AudioWorld::distanceGain(50, 1, 100), 1e-5f);
}

}  // namespace
}  // namespace pd
