#pragma once

#include "engine/audio/AudioWorld.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pd {

class Engine;
class AudioSource;
class AudioListener;

/// The engine's audio service: picks the sound device or the null output, and once per frame places the
/// listener and every source's sounds, then hands the changes to the mixer.
class AudioSystem : public System {
 public:
  struct Options {
    bool device = true;  ///< play through the sound device; false: the null output
    int sampleRate = 48000;
    float volume = 1.0f;           ///< master volume, 0 to 1
    std::filesystem::path sounds;  ///< clip folder; empty: <content>/sounds
    bool preload = false;          ///< decode every clip at start instead of on first use
  };

  AudioSystem(Engine& engine, Options options);
  /// Adds an audio system to `engine`: the device when windowed, the null output when headless.
  static AudioSystem& install(Engine& engine, float volume = 1.0f);
  /// The current engine's audio system, or null when it has none.
  static AudioSystem* find();

  int order() const override { return 900; }
  void endFrame() override;
  void sceneUnloading() override;

  /// The record of what played (clip, volume, source, time), oldest first.
  const std::deque<PlayRecord>& playedLog() const { return world_.playedLog(); }
  /// The record as JSON, the last `count` entries (all when 0), for the driver.
  nlohmann::json playedLogJson(std::size_t count = 0) const;
  /// Forgets the record.
  void clearPlayedLog() { world_.clearPlayedLog(); }

  /// Master volume, 0 to 1.
  void setVolume(float volume) { world_.setMasterVolume(volume); }
  float volume() const { return world_.masterVolume(); }

  /// Plays `clip` at a world position on its own, fully positional (heard from 1 to 500 units).
  VoiceId playAtPoint(const std::string& clip, const glm::vec3& position, float volume);

  /// The audio of the frame thread (sources use it; tests look inside).
  AudioWorld& world() { return world_; }

  // Used by the components.
  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);

 private:
  Engine& engine_;
  AudioWorld world_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  std::vector<VoiceId> pointVoices_;
};

}  // namespace pd
