// deps: paradrop_engine_audio
// Cost of the software mixer: one second of 48 kHz stereo with 32 voices playing (shots, loops, pitched).
// Budget: 5 % of one core, i.e. at most 50 ms of mixing per second of sound.
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/Mixer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 512;

std::vector<pd::AudioClip> makeClips() {
  std::vector<pd::AudioClip> clips;
  for (int k = 0; k < 4; ++k) {
    pd::AudioClip c{"clip" + std::to_string(k), kRate, k % 2 == 0 ? 1 : 2, {}};
    const std::size_t frames = static_cast<std::size_t>(kRate) * static_cast<std::size_t>(1 + k);
    c.samples.resize(frames * static_cast<std::size_t>(c.channels));
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      c.samples[i] = 0.3f * std::sin(0.01f * static_cast<float>(i * (k + 1)));
    clips.push_back(std::move(c));
  }
  return clips;
}

void MixOneSecond(benchmark::State& state) {
  const auto voices = static_cast<int>(state.range(0));
  const auto clips = makeClips();
  pd::Mixer mixer(kRate, 64);
  std::vector<float> out(2 * kBlock);
  pd::VoiceId next = 1;
  auto start = [&](int i) {
    const pd::AudioClip& clip = clips[static_cast<std::size_t>(i) % clips.size()];
    // Every voice loops so the count stays constant; a third of them play pitched, as positional sounds do.
    mixer.send({pd::MixerCommand::Kind::Play, next++, &clip, 0.4f, 0.3f, i % 3 == 0 ? 1.37f : 1.0f, true});
  };
  for (int i = 0; i < voices; ++i) start(i);
  mixer.render(out.data(), kBlock);
  for (auto _ : state) {
    for (std::size_t done = 0; done < static_cast<std::size_t>(kRate); done += kBlock) {
      // Positional voices change gain every block, as they do every frame in play.
      for (pd::VoiceId v = next - static_cast<pd::VoiceId>(voices); v < next; v += 4)
        mixer.send({pd::MixerCommand::Kind::Update, v, nullptr, 0.35f, 0.45f, 1.0f, true});
      mixer.render(out.data(), kBlock);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = static_cast<double>(mixer.activeVoices());
  state.SetLabel("one second of 48 kHz stereo per iteration");
}
BENCHMARK(MixOneSecond)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// Converting the in-game music loop (about 10 s at 22,050 Hz) to the mixer's 48 kHz, as its first play does.
void ConvertMusicLoop(benchmark::State& state) {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/sounds/music_ingame.wav", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  pd::ClipResult decoded = pd::ClipDecoder::decode(bytes, "music_ingame");
  if (!decoded) {
    state.SkipWithError(decoded.error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pd::ClipDecoder::resample(*decoded.clip, kRate));
  state.counters["seconds"] = decoded.clip->seconds();
}
BENCHMARK(ConvertMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
