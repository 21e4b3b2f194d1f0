#pragma once
#include "engine/audio/AudioSource.h"

namespace pd {

/// The kit's positional sound: a clip played once where something happened.
struct KitSound {
  /// Plays `clip` at `position`: volume 0.75, fully positional, pitch 1, heard from 1 to 500 metres.
  static void PlayAt(const std::string& clip, const glm::vec3& position) {
    if (!clip.empty()) AudioSource::PlayClipAtPoint(clip, position, 0.75f);
  }
};

}  // namespace pd
