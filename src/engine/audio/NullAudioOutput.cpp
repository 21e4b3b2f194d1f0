#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/Mixer.h"

#include <cmath>

namespace pd {

bool NullAudioOutput::start(Mixer& mixer) {
  mixer_ = &mixer;
  carry_ = 0.0;
  return true;
}

void NullAudioOutput::stop() { mixer_ = nullptr; }

void NullAudioOutput::advance(double seconds) {
  if (!mixer_ || !(seconds >= 0.0)) return;
  // Whole frames only; the remainder carries so many short steps add up exactly.
  const double exact = seconds * mixer_->sampleRate() + carry_;
  const double whole = std::floor(exact);
  carry_ = exact - whole;
  const auto frames = static_cast<std::uint64_t>(whole);
  mixer_->render(nullptr, frames);
}

}  // namespace pd
