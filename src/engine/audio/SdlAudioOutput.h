#pragma once

#include "engine/audio/AudioOutput.h"

#include <SDL2/SDL_audio.h>

namespace pd {

/// Plays through the default SDL sound device: 32-bit float stereo, pulled by SDL's audio thread.
class SdlAudioOutput : public AudioOutput {
 public:
  /// Output asking for `sampleRate` frames per second in blocks of `blockFrames`.
  explicit SdlAudioOutput(int sampleRate = 48000, int blockFrames = 512);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool start(Mixer& mixer) override;
  void stop() override;
  std::string name() const override { return "sdl"; }
  std::string error() const override { return error_; }

 private:
  static void callback(void* user, Uint8* stream, int bytes);

  int sampleRate_;
  int blockFrames_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  Mixer* mixer_ = nullptr;
  std::string error_;
};

}  // namespace pd
