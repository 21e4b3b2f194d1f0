#include "engine/audio/Mixer.h"
#include "engine/audio/SdlAudioOutput.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace pd {
namespace {

// SDL's silent "dummy" device pulls frames on its own thread like a real one: a sound sent from this
// thread must be mixed over there and reported back as ended.
TEST(SdlAudioOutput, DeviceThreadMixesAndReportsBack) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer(48000);
  SdlAudioOutput output(48000, 256);
  ASSERT_TRUE(output.start(mixer)) << output.error();
  const AudioClip clip{"blip", 48000, 1, std::vector<float>(2400, 0.2f)};  // 50 ms
  ASSERT_TRUE(mixer.send({MixerCommand::Kind::Play, 9, &clip, 1, 1, 1, false}));

  std::optional<MixerEvent> event;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!event && std::chrono::steady_clock::now() < giveUp) {
    event = mixer.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  output.stop();
  ASSERT_TRUE(event.has_value()) << "the device never finished the sound";
  EXPECT_EQ(event->voice, 9u);
  EXPECT_EQ(event->kind, MixerEvent::Kind::Ended);
}

}  // namespace
}  // namespace pd
