#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace pd {

/// Identifies one playing sound between the frame thread and the mixer; 0 is never used.
using VoiceId = std::uint32_t;

/// An order from the frame thread to the mixer.
struct MixerCommand {
  /// What to do with the voice.
  enum class Kind : std::uint8_t { Play, Stop, Update, StopAll };
  Kind kind = Kind::Play;
  VoiceId voice = 0;
  const AudioClip* clip = nullptr;  ///< Play only; clips outlive every voice that reads them.
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
};

/// A report from the mixer back to the frame thread.
struct MixerEvent {
  /// Ended: the clip ran out or was stopped; Dropped: no voice was free for it.
  enum class Kind : std::uint8_t { Ended, Dropped };
  Kind kind = Kind::Ended;
  VoiceId voice = 0;
};

}  // namespace pd
