#pragma once

#include <glm/vec3.hpp>

namespace pd {

/// How one sound is shaped and placed in the world.
struct SoundParams {
  float volume = 1.0f;         ///< 0 silent, 1 as recorded.
  float pitch = 1.0f;          ///< Playback speed; 2 plays an octave up and twice as fast.
  bool loop = false;           ///< Starts again from the beginning when it ends.
  float spatialBlend = 0.0f;   ///< 0 plays flat in both ears, 1 fully from `position`.
  glm::vec3 position{0.0f};    ///< World position of the sound.
  float minDistance = 1.0f;    ///< Full volume up to this distance from the listener.
  float maxDistance = 500.0f;  ///< Silent from this distance on.
};

}  // namespace pd
