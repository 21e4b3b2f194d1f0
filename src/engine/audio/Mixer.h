#pragma once

#include "engine/audio/MixerCommand.h"
#include "engine/audio/SpscQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pd {

/// Software mixer: sums voices into interleaved stereo float frames. The frame thread sends commands and
/// polls events; render() runs on the audio thread (or the frame thread when there is no device).
class Mixer {
 public:
  /// Mixer at `sampleRate` frames per second with room for `maxVoices` sounds at once.
  explicit Mixer(int sampleRate, std::size_t maxVoices = 64);

  /// Frame thread: queues a command; false when the queue is full (try again next frame).
  bool send(const MixerCommand& command) { return commands_.push(command); }
  /// Frame thread: takes the mixer's next report, if any.
  std::optional<MixerEvent> poll() { return events_.pop(); }

  /// Audio thread: applies queued commands and mixes `frames` stereo frames into `out` (overwritten).
  /// With a null `out` the voices advance without producing samples.
  void render(float* out, std::size_t frames);

  /// Frames per second.
  int sampleRate() const { return sampleRate_; }
  /// Voices sounding after the last render (audio thread's view).
  std::size_t activeVoices() const { return active_.load(std::memory_order_relaxed); }

 private:
  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    double position = 0.0;  // in clip frames
    float pitch = 1.0f;
    float gainLeft = 0.0f, gainRight = 0.0f;      // reached at the end of this block
    float targetLeft = 0.0f, targetRight = 0.0f;  // asked for by the frame thread
    bool loop = false;
    bool stopping = false;  // fading out over its last block
    std::uint64_t started = 0;
  };

  void apply(const MixerCommand& command);
  Voice* find(VoiceId id);
  Voice* freeSlot();
  void end(Voice& voice, MixerEvent::Kind kind);
  void fadeOut(Voice& voice);
  bool mixVoice(Voice& voice, float* out, std::size_t frames);

  int sampleRate_;
  std::vector<Voice> voices_;
  std::atomic<std::size_t> active_{0};
  std::uint64_t playCounter_ = 0;
  SpscQueue<MixerCommand, 1024> commands_;
  SpscQueue<MixerEvent, 4096> events_;
};

}  // namespace pd
