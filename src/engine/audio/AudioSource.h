#pragma once

#include "engine/audio/MixerCommand.h"
#include "engine/audio/SoundParams.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class AudioWorld;

/// A sound emitter on an object: its own clip (played from the start, stopped, looped) plus one-shots
/// that layer over it. Positional sounds follow the object. Disabling the source silences it.
class AudioSource : public Component {
  PD_COMPONENT(AudioSource)
 public:
  std::string clip;     ///< clip name in content/sounds, without extension
  float volume = 1.0f;  ///< 0 to 1
  float pitch = 1.0f;   ///< playback speed
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;    ///< start `clip` whenever the source is enabled
  float spatialBlend = 0.0f;   ///< 0 flat, 1 fully positional
  float minDistance = 1.0f;    ///< full volume up to here
  float maxDistance = 500.0f;  ///< silent from here
  bool playing = false;        ///< read-only mirror of isPlaying() for scenario scripts

  void onEnabled() override;
  void onDisabled() override;

  /// Plays `clip` from the start, replacing what this source's own clip was playing.
  void Play();
  /// Stops the source's clip and its one-shots.
  void Stop();
  /// Plays `clipName` once over whatever is playing, at `volumeScale` times the source's volume.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  /// Whether the source's own clip is playing (one-shots do not count).
  bool isPlaying();
  /// Plays `clipName` at a world position on its own, fully positional, heard from 1 to 500.
  static void PlayClipAtPoint(const std::string& clipName, const glm::vec3& position, float volume = 1.0f);

  /// Binding form of PlayOneShot at full volume.
  void PlayOneShotText(std::string clipName) { PlayOneShot(clipName, 1.0f); }

  /// The sound of the source's own clip (0 when none), for tests and debug views.
  VoiceId voice() const { return voice_; }
  /// Pushes this frame's volume, pitch and position to the sounds playing (the audio system calls it).
  void sync(AudioWorld& world);

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  SoundParams params(float volumeScale) const;
  bool canPlay(const char* what);

  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace pd
