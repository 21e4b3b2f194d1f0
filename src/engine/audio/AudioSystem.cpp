/*
 * Connects the audio components to one AudioWorld and drives it once per frame. Sources and
 * listeners register themselves when enabled; endFrame places the ears, lets each source push its
 * settings, and then has the world send the changes to the mixer. Sounds played at a point have no
 * source to look after them, so the system keeps their ids until they end or the scene unloads.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace pd {

namespace {

std::unique_ptr<AudioOutput> makeOutput(const AudioSystem::Options& o) {
  if (o.device) return std::make_unique<SdlAudioOutput>(o.sampleRate);
  return std::make_unique<NullAudioOutput>();
}

std::filesystem::path soundsFolder(Engine& engine, const AudioSystem::Options& o) {
  return o.sounds.empty() ? engine.contentDir() / "sounds" : o.sounds;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, Options options)
    : engine_(engine), world_(makeOutput(options), soundsFolder(engine, options), options.sampleRate) {
  world_.setMasterVolume(options.volume);
  // The clock holds a reference to the engine and is called for each record made, so the engine
  // must outlive this system.
  world_.setClock([&engine] { return std::pair{engine.clocks().realTime, engine.clocks().frame}; });
  if (options.preload) world_.clips().preloadAll();
}

AudioSystem& AudioSystem::install(Engine& engine, float volume) {
  // Registers the component types even when no code of the game names them, so scenes can.
  (void)AudioSource::staticType();
  (void)AudioListener::staticType();
  Options o;
  o.volume = volume;
  // Headless runs get neither a device nor the preload, so their clips are loaded on first use.
  o.device = !engine.headless();
  o.preload = !engine.headless();
  return engine.addSystem(std::make_unique<AudioSystem>(engine, o));
}

AudioSystem* AudioSystem::find() { return Engine::exists() ? Engine::current().system<AudioSystem>() : nullptr; }

void AudioSystem::endFrame() {
  // Empty references are dropped first, because front() is followed right below without a check.
  std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
  if (!listeners_.empty()) {
    const SceneObject& ears = listeners_.front()->object();
    world_.setListener(ears.position(), ears.rotation());
  }
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  // Sources must sync before the world's endFrame: sync only stores parameters, and endFrame turns
  // them into gains. The other way round, moving sounds would lag a frame behind.
  for (const auto& s : sources_) s->sync(world_);
  std::erase_if(pointVoices_, [&](VoiceId v) { return !world_.isPlaying(v); });
  world_.endFrame(engine_.clocks().realDeltaTime);
}

void AudioSystem::sceneUnloading() {
  // Sounds left at points in the world belong to the scene that made them.
  for (VoiceId v : pointVoices_) world_.stop(v, {}, false);
  pointVoices_.clear();
}

VoiceId AudioSystem::playAtPoint(const std::string& clip, const glm::vec3& position, float volume) {
  SoundParams p;
  p.volume = volume;
  p.spatialBlend = 1.0f;
  p.position = position;
  p.minDistance = 1.0f;
  p.maxDistance = 500.0f;
  const VoiceId v = world_.play(clip, p, PlayRecord::Kind::AtPoint, {});
  // Voice 0 means the clip was missing, so there is nothing to stop later.
  if (v) pointVoices_.push_back(v);
  return v;
}

nlohmann::json AudioSystem::playedLogJson(std::size_t count) const {
  const auto& log = world_.playedLog();
  // With 10 entries, a count of 3 starts at index 7, while 0, 10 or more start at index 0.
  // Comparing before subtracting matters because the sizes are unsigned and would wrap.
  const std::size_t from = count == 0 || count >= log.size() ? 0 : log.size() - count;
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = from; i < log.size(); ++i) {
    const PlayRecord& r = log[i];
    out.push_back({{"kind", PlayRecord::kindName(r.kind)},
                   {"clip", r.clip},
                   {"volume", r.volume},
                   {"source", r.source},
                   {"time", r.time},
                   {"frame", r.frame}});
  }
  return out;
}

void AudioSystem::addSource(AudioSource& source) {
  // AudioSource::canPlay adds its source on every call, so the search is what keeps a source from
  // being listed, and synced, more than once.
  if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(source)) == sources_.end())
    sources_.emplace_back(source);
}
void AudioSystem::removeSource(AudioSource& source) { std::erase(sources_, Ref<AudioSource>(source)); }
void AudioSystem::addListener(AudioListener& listener) {
  // New listeners go to the back, so the one in use at the front keeps its place.
  if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(listener)) == listeners_.end())
    listeners_.emplace_back(listener);
}
void AudioSystem::removeListener(AudioListener& listener) { std::erase(listeners_, Ref<AudioListener>(listener)); }

}  // namespace pd
