/*
 * Tracks each playing sound by voice id on the frame thread and drives the mixer through commands.
 * play and stop send theirs at once, while update only stores parameters until endFrame computes
 * the gains and queues what changed. Commands the mixer refuses wait in pending_, in order, for
 * the next flush. A voice leaves the map when it is stopped or when the mixer reports its end.
 */
#include "engine/audio/AudioWorld.h"

#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {
// How far a sound fully to one side leans into that ear; the far ear keeps half.
constexpr float kPanDepth = 0.5f;
constexpr float kEpsilon = 1e-4f;
constexpr std::size_t kBacklogLimit = 8192;

// std::clamp lets NaN through, so values are passed through here before they are clamped.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

AudioWorld::AudioWorld(std::unique_ptr<AudioOutput> output, std::filesystem::path soundsFolder, int sampleRate)
    : clips_(std::move(soundsFolder), sampleRate), mixer_(sampleRate), output_(std::move(output)) {
  if (!output_) output_ = std::make_unique<NullAudioOutput>();
  if (!output_->start(mixer_)) {
    log::warn("audio: {} output unavailable ({}); continuing without sound", output_->name(), output_->error());
    output_ = std::make_unique<NullAudioOutput>();
    output_->start(mixer_);
  }
  // Asked only now because the fallback above may have replaced the output.
  clips_.setSamplesHeard(output_->hearsSamples());
  log::info("audio: {} output at {} Hz", output_->name(), sampleRate);
}

AudioWorld::~AudioWorld() {
  // Pulling has to end while the mixer and the clips are still alive.
  if (output_) output_->stop();
}

float AudioWorld::distanceGain(float distance, float minDistance, float maxDistance) {
  // The lower bound keeps the divisions below away from zero.
  minDistance = std::max(finiteOr(minDistance, 1.0f), 1e-3f);
  maxDistance = finiteOr(maxDistance, 500.0f);
  if (!(distance > minDistance)) return 1.0f;
  // Distance is beyond minDistance by now, so a maxDistance at or below it leaves no room for a
  // roll-off and the sound is silent.
  if (maxDistance <= minDistance || distance >= maxDistance) return distance >= maxDistance ? 0.0f : 1.0f;
  // Inverse-distance roll-off, lowered so it reaches exactly zero at the far edge instead of cutting off.
  const float atMax = minDistance / maxDistance;
  // From 1 to 500, distance 2 gives (0.5 - 0.002) / 0.998, about 0.499; distance 1 would give 1
  // and distance 500 gives 0.
  return (minDistance / distance - atMax) / (1.0f - atMax);
}

void AudioWorld::gains(const SoundParams& p, float& left, float& right) const {
  const float volume = std::clamp(finiteOr(p.volume, 0.0f), 0.0f, 4.0f) * master_;
  const float blend = std::clamp(finiteOr(p.spatialBlend, 0.0f), 0.0f, 1.0f);
  left = right = volume;
  if (blend <= 0.0f) return;
  const glm::vec3 offset = p.position - listenerPosition_;
  const float distance = glm::length(offset);
  const float g = std::isfinite(distance) ? distanceGain(distance, p.minDistance, p.maxDistance) : 0.0f;
  // Pan stays centred when the sound sits on the listener, where dividing by the distance would
  // give no usable direction.
  float pan = 0.0f;
  if (distance > 1e-4f && std::isfinite(distance))
    pan = glm::dot(offset / distance, listenerRotation_ * glm::vec3(1, 0, 0));
  // Pan runs from -1 at the left to 1 at the right. Fully right, the left ear gets 0.5 g and the
  // right ear is capped at g, so panning only ever lowers a side.
  const float l3 = g * std::min(1.0f, 1.0f - pan * kPanDepth);
  const float r3 = g * std::min(1.0f, 1.0f + pan * kPanDepth);
  // Blends the flat and the positional gain: with blend 0.5 and l3 0.5, the left side gets 0.75 of
  // the volume.
  left = volume * ((1.0f - blend) + blend * l3);
  right = volume * ((1.0f - blend) + blend * r3);
}

void AudioWorld::record(PlayRecord::Kind kind, const std::string& clip, float volume, const std::string& source) {
  if (record_.size() >= kRecordLimit) record_.pop_front();
  const auto [time, frame] = clock_ ? clock_() : std::pair<double, std::uint64_t>{0.0, 0};
  record_.push_back({kind, clip, volume, source, time, frame});
}

// Goes through the queue even when the mixer has room, so a command cannot overtake older ones
// still waiting.
void AudioWorld::send(const MixerCommand& command) {
  pending_.push_back(command);
  flush();
}

void AudioWorld::flush() {
  while (!pending_.empty() && mixer_.send(pending_.front())) pending_.pop_front();
}

VoiceId AudioWorld::play(const std::string& clipName, const SoundParams& params, PlayRecord::Kind kind,
                         const std::string& source) {
  const AudioClip* clip = clips_.get(clipName);
  if (!clip) return 0;
  const VoiceId id = nextVoice_++;
  // 0 stands for no sound, so the counter skips it when it wraps.
  if (nextVoice_ == 0) nextVoice_ = 1;
  Sound sound{params, clip};
  // Remembering what the Play command carries lets endFrame send an update only once something
  // differs from it.
  gains(params, sound.sentLeft, sound.sentRight);
  sound.sentPitch = params.pitch;
  sound.sentLoop = params.loop;
  voices_[id] = sound;
  send({MixerCommand::Kind::Play, id, clip, sound.sentLeft, sound.sentRight, params.pitch, params.loop});
  record(kind, clipName, params.volume, source);
  return id;
}

void AudioWorld::stop(VoiceId voice, const std::string& source, bool recordIt) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Recorded before the erase, since the clip name and volume are read from the entry.
  if (recordIt) record(PlayRecord::Kind::Stop, it->second.clip->name, it->second.params.volume, source);
  voices_.erase(it);
  send({MixerCommand::Kind::Stop, voice});
}

// Unlike stop, this leaves no Stop entries in the record.
void AudioWorld::stopAll() {
  voices_.clear();
  send({MixerCommand::Kind::StopAll});
}

void AudioWorld::update(VoiceId voice, const SoundParams& params) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

std::pair<float, float> AudioWorld::gainsOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? std::pair{0.0f, 0.0f} : std::pair{it->second.sentLeft, it->second.sentRight};
}

void AudioWorld::setListener(const glm::vec3& position, const glm::quat& rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

void AudioWorld::setMasterVolume(float volume) { master_ = std::clamp(finiteOr(volume, 1.0f), 0.0f, 1.0f); }

void AudioWorld::endFrame(double realSeconds) {
  for (auto& [id, s] : voices_) {
    float l, r;
    gains(s.params, l, r);
    // Compares with the values last sent, not those of the last frame, so slow drift still gets
    // through: a gain creeping by 0.00006 a frame is sent on the second frame, at 0.00012.
    if (std::abs(l - s.sentLeft) < kEpsilon && std::abs(r - s.sentRight) < kEpsilon &&
        std::abs(s.params.pitch - s.sentPitch) < kEpsilon && s.params.loop == s.sentLoop)
      continue;
    s.sentLeft = l;
    s.sentRight = r;
    s.sentPitch = s.params.pitch;
    s.sentLoop = s.params.loop;
    pending_.push_back({MixerCommand::Kind::Update, id, nullptr, l, r, s.params.pitch, s.params.loop});
  }
  // A device that stopped pulling must not make the backlog grow without end: volume and position
  // changes are the ones that can go, starts and stops are kept.
  if (pending_.size() > kBacklogLimit)
    std::erase_if(pending_, [](const MixerCommand& c) { return c.kind == MixerCommand::Kind::Update; });
  flush();
  // Advancing before polling lets an output that drives the mixer from here have its finished
  // sounds collected in the same frame. An end reported for a voice already stopped erases
  // nothing.
  output_->advance(realSeconds);
  while (auto event = mixer_.poll()) voices_.erase(event->voice);
}

}  // namespace pd
