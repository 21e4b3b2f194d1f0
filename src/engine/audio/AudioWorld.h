#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/PlayRecord.h"
#include "engine/audio/SoundParams.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <unordered_map>

namespace pd {

/// Everything audio on the frame thread: the clips, the sounds playing, the listener, the record of what
/// played, and the mixer behind an output. Holds no locks; the mixer is reached through its queues.
class AudioWorld {
 public:
  /// Most recent entries kept in the played record.
  static constexpr std::size_t kRecordLimit = 4096;

  /// Audio reading clips from `soundsFolder`, mixing at `sampleRate` into `output`. When the output cannot
  /// start (no sound device) it falls back to the null output and says so in the log.
  AudioWorld(std::unique_ptr<AudioOutput> output, std::filesystem::path soundsFolder, int sampleRate = 48000);
  ~AudioWorld();
  AudioWorld(const AudioWorld&) = delete;
  AudioWorld& operator=(const AudioWorld&) = delete;

  /// Where the time and frame stamped on records come from (the engine's real clock).
  void setClock(std::function<std::pair<double, std::uint64_t>()> clock) { clock_ = std::move(clock); }
  /// Applies listener and source changes, hands commands to the mixer and collects finished sounds.
  void endFrame(double realSeconds);

  /// Starts `clip`; 0 when the clip is missing. `source` names who played it in the record.
  VoiceId play(const std::string& clip, const SoundParams& params, PlayRecord::Kind kind, const std::string& source);
  /// Stops a sound (recorded unless told otherwise); nothing happens when it has already ended.
  void stop(VoiceId voice, const std::string& source = {}, bool record = true);
  /// Stops every sound.
  void stopAll();
  /// Changes a playing sound's volume, pitch, loop or placement; takes effect at the end of the frame.
  void update(VoiceId voice, const SoundParams& params);
  /// True from play() until the sound ends or is stopped.
  bool isPlaying(VoiceId voice) const { return voices_.contains(voice); }
  /// Number of sounds playing.
  std::size_t playingCount() const { return voices_.size(); }
  /// Left and right gains last handed to the mixer for a sound (0, 0 when it is not playing).
  std::pair<float, float> gainsOf(VoiceId voice) const;

  /// Places the ears: position and orientation of the listening camera.
  void setListener(const glm::vec3& position, const glm::quat& rotation);
  /// Scales every sound (a settings value, 0 to 1).
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }

  /// What played, oldest first (at most kRecordLimit entries).
  const std::deque<PlayRecord>& playedLog() const { return record_; }
  /// Forgets the record.
  void clearPlayedLog() { record_.clear(); }

  /// The clips by name.
  ClipLibrary& clips() { return clips_; }
  /// The mixer (benchmarks and tests drive it directly).
  Mixer& mixer() { return mixer_; }

  /// Volume factor at `distance` for a sound heard fully up to `minDistance` and not at all from `maxDistance`.
  static float distanceGain(float distance, float minDistance, float maxDistance);

 private:
  struct Sound {
    SoundParams params;
    const AudioClip* clip = nullptr;
    float sentLeft = -1.0f, sentRight = -1.0f, sentPitch = -1.0f;
    bool sentLoop = false;
  };

  void gains(const SoundParams& params, float& left, float& right) const;
  void send(const MixerCommand& command);
  void flush();
  void record(PlayRecord::Kind kind, const std::string& clip, float volume, const std::string& source);

  ClipLibrary clips_;
  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;
  std::unordered_map<VoiceId, Sound> voices_;
  std::deque<MixerCommand> pending_;
  std::deque<PlayRecord> record_;
  VoiceId nextVoice_ = 1;
  glm::vec3 listenerPosition_{0.0f};
  glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float master_ = 1.0f;
  std::function<std::pair<double, std::uint64_t>()> clock_;
};

}  // namespace pd
