/*
 * Feeds the mixer's output to an SDL audio device. start() opens the device and unpauses it, after
 * which SDL calls callback() for each block and that renders straight into SDL's buffer. stop()
 * undoes whatever start() achieved and may be called repeatedly.
 */
#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/Mixer.h"

#include <SDL2/SDL.h>

namespace pd {

SdlAudioOutput::SdlAudioOutput(int sampleRate, int blockFrames) : sampleRate_(sampleRate), blockFrames_(blockFrames) {}

SdlAudioOutput::~SdlAudioOutput() { stop(); }

void SdlAudioOutput::callback(void* user, Uint8* stream, int bytes) {
  auto* self = static_cast<SdlAudioOutput*>(user);
  // A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames.
  const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  self->mixer_->render(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioOutput::start(Mixer& mixer) {
  stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  // Set before the device opens, because the callback uses it without a null check.
  mixer_ = &mixer;
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(blockFrames_);
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device really wants, so the mixer's rate stays fixed.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = SDL_GetError();
    stop();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::stop() {
  if (device_ != 0) {
    // Must come before mixer_ is cleared, or a running callback would lose its mixer.
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  mixer_ = nullptr;
}

}  // namespace pd
