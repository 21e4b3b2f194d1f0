#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>

namespace pd {

/// Headless output: advances the mixer by the frame's real time without producing samples, so sounds
/// start, loop and end on the same clock as the rest of the run.
class NullAudioOutput : public AudioOutput {
 public:
  bool start(Mixer& mixer) override;
  void stop() override;
  void advance(double seconds) override;
  std::string name() const override { return "null"; }
  bool hearsSamples() const override { return false; }

 private:
  Mixer* mixer_ = nullptr;
  double carry_ = 0.0;
};

}  // namespace pd
