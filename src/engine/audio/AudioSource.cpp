/*
 * Turns the fields of a component into sounds in the AudioWorld and holds on to their voice ids.
 * Play, Stop and PlayOneShot act at once, while field changes made during playback reach the
 * sounds through sync, which the audio system calls at the end of a frame. The source's own clip
 * has a single voice, where 0 means none. One-shots sit in a separate list, each with the scale it
 * was started with.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <algorithm>

namespace pd {

PD_REGISTER(AudioSource) {
  r.PD_FIELD(AudioSource, clip)
      .PD_FIELD(AudioSource, volume)
      .PD_FIELD(AudioSource, pitch)
      .PD_FIELD(AudioSource, loop)
      .PD_FIELD(AudioSource, mute)
      .PD_FIELD(AudioSource, playOnAwake)
      .PD_FIELD(AudioSource, spatialBlend)
      .PD_FIELD(AudioSource, minDistance)
      .PD_FIELD(AudioSource, maxDistance)
      .PD_FIELD(AudioSource, playing)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("PlayOneShot", &AudioSource::PlayOneShotText)
      .op("isPlaying", &AudioSource::isPlaying);
}

// Mute sends volume 0 instead of stopping, so the voice stays alive and unmuting only raises its
// gain. Otherwise the scale multiplies the source's volume: 0.5 at a scale of 0.5 gives 0.25.
SoundParams AudioSource::params(float volumeScale) const {
  SoundParams p;
  p.volume = mute ? 0.0f : volume * volumeScale;
  p.pitch = pitch;
  p.loop = loop;
  p.spatialBlend = spatialBlend;
  p.position = object().position();
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  return p;
}

bool AudioSource::canPlay(const char* what) {
  if (!isActiveAndEnabled()) {
    log::warn("audio: {} on {} ignored: the source is disabled", what, object().path());
    return false;
  }
  auto* audio = AudioSystem::find();
  if (!audio) {
    log::debug("audio: {} on {} ignored: no audio system", what, object().path());
    return false;
  }
  audio->addSource(*this);  // in case the system came after this source was enabled
  return true;
}

void AudioSource::onEnabled() {
  if (auto* audio = AudioSystem::find()) audio->addSource(*this);
  if (playOnAwake && !clip.empty()) Play();
}

// Stopping comes first because a removed source gets no more sync calls, and its sounds would run
// on with their last settings.
void AudioSource::onDisabled() {
  Stop();
  if (auto* audio = AudioSystem::find()) audio->removeSource(*this);
}

void AudioSource::Play() {
  if (!canPlay("Play")) return;
  AudioWorld& world = AudioSystem::find()->world();
  // The old voice goes before the clip check, so Play with an empty clip still ends what was
  // playing.
  if (voice_) {
    world.stop(voice_, {}, false);  // a restart, not a stop worth recording
    voice_ = 0;
  }
  if (clip.empty()) {
    log::warn("audio: Play on {} ignored: no clip set", object().path());
    return;
  }
  voice_ = world.play(clip, params(1.0f), PlayRecord::Kind::Play, object().path());
  playing = voice_ != 0;
}

// Ids of sounds that have already ended may be passed on here, since the world ignores voices it
// does not know.
void AudioSource::Stop() {
  auto* audio = AudioSystem::find();
  if (!audio) return;
  AudioWorld& world = audio->world();
  if (voice_) world.stop(voice_, object().path());
  voice_ = 0;
  playing = false;
  for (const auto& shot : oneShots_) world.stop(shot.voice, object().path());
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!canPlay("PlayOneShot")) return;
  if (clipName.empty()) {
    log::warn("audio: PlayOneShot on {} ignored: no clip given", object().path());
    return;
  }
  AudioWorld& world = AudioSystem::find()->world();
  SoundParams p = params(volumeScale);
  p.loop = false;  // a one-shot never loops, whatever the source does
  // A missing clip gives voice 0, which is not worth tracking.
  if (const VoiceId v = world.play(clipName, p, PlayRecord::Kind::OneShot, object().path()))
    oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() {
  auto* audio = AudioSystem::find();
  playing = audio && voice_ && audio->world().isPlaying(voice_);
  return playing;
}

void AudioSource::PlayClipAtPoint(const std::string& clipName, const glm::vec3& position, float volume) {
  if (auto* audio = AudioSystem::find()) audio->playAtPoint(clipName, position, volume);
}

void AudioSource::sync(AudioWorld& world) {
  if (voice_ && !world.isPlaying(voice_)) voice_ = 0;
  playing = voice_ != 0;
  std::erase_if(oneShots_, [&](const OneShot& s) { return !world.isPlaying(s.voice); });
  if (voice_) world.update(voice_, params(1.0f));
  for (const auto& shot : oneShots_) {
    SoundParams p = params(shot.volumeScale);
    // params() copies the source's own loop flag, which would turn a running one-shot into a loop.
    p.loop = false;
    world.update(shot.voice, p);
  }
}

}  // namespace pd
