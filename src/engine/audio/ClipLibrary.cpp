/*
 * Resolves clip names to decoded clips at one fixed rate, with two levels of cache. get() looks in
 * the library's own map, then among names that already failed, and only then calls load(), which
 * consults a process-wide cache before decodeFile() reads the disk. Callers receive plain
 * pointers; the shared pointers in clips_ and retired_ keep what they point to alive. Clips given
 * to add() skip the disk, the name check and the byte budget.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <span>
#include <vector>

namespace pd {

namespace {

// Limits the encoded file as read from disk; the decoded size has limits of its own in
// decodeFile().
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Clip names come from scene files: plain names only, never a way out of the sounds folder.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  // Dots are refused too, so a file named `door.open.wav` cannot be loaded: its stem is not a
  // plain name.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path folder, int sampleRate)
    : folder_(std::move(folder)), sampleRate_(sampleRate) {}

const AudioClip* ClipLibrary::get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (missing_.contains(name)) return nullptr;
  const AudioClip* clip = load(name);
  // A failed name is remembered, so asking every frame neither touches the disk nor logs again.
  if (!clip) missing_.insert(name);
  return clip;
}

const AudioClip* ClipLibrary::add(AudioClip clip) {
  auto converted = std::make_shared<const AudioClip>(ClipDecoder::resample(clip, sampleRate_));
  const AudioClip* raw = converted.get();
  missing_.erase(raw->name);
  // The old clip's owner moves to retired_ before the map entry is overwritten; dropping it could
  // free samples a voice is still reading.
  if (auto it = clips_.find(raw->name); it != clips_.end()) retired_.push_back(std::move(it->second));
  clips_[raw->name] = std::move(converted);
  return raw;
}

const AudioClip* ClipLibrary::load(const std::string& name) {
  if (!validName(name)) {
    log::warn("audio: clip name '{}' is not a plain name", name);
    return nullptr;
  }
  // The .wav wins when both files exist, and if it fails to decode the .ogg is not tried.
  for (const char* ext : {".wav", ".ogg"}) {
    const auto path = folder_ / (name + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // Files do not change while the game runs; the key holds the rate they were converted to.
    static std::map<std::string, std::shared_ptr<const AudioClip>> decoded;
    // Grows only when a newly decoded clip enters the cache. decodeFile() keeps each clip within
    // what is left, so the subtraction from kMaxTotalBytes cannot wrap.
    static std::size_t decodedBytes = 0;
    // The " silent" suffix keeps placeholders apart from real sound; without it a library whose
    // samples are heard could be handed a cached silent clip.
    const std::string key = std::filesystem::absolute(path, ec).lexically_normal().string() + "@" +
                            std::to_string(sampleRate_) + (samplesHeard_ ? "" : " silent");
    if (auto it = decoded.find(key); it != decoded.end()) {
      clips_[name] = it->second;
      return it->second.get();
    }
    std::string why;
    std::shared_ptr<const AudioClip> clip = decodeFile(path, name, kMaxTotalBytes - decodedBytes, why);
    if (!clip) {
      log::warn("audio: {}", why);
      return nullptr;
    }
    decodedBytes += clip->samples.size() * sizeof(float);
    decoded[key] = clip;
    clips_[name] = clip;
    return clip.get();
  }
  log::warn("audio: no clip '{}' in {}", name, folder_.string());
  return nullptr;
}

std::shared_ptr<const AudioClip> ClipLibrary::decodeFile(const std::filesystem::path& path, const std::string& name,
                                                         std::size_t bytesLeft, std::string& why) const {
  // The tighter of the two limits, in samples: with 10 MB left, 2621440 floats.
  const std::size_t maxSamples = std::min(kMaxClipBytes, bytesLeft) / sizeof(float);
  // A loader never ends the game: running out of memory refuses the clip like any other bad file.
  try {
    const Result<std::string> file = readFileLimited(path, kMaxFileBytes);
    if (!file) {
      why = "cannot read " + path.string() + ": " + file.error();
      return nullptr;
    }
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file->data()), file->size());
    ClipResult result = ClipDecoder::decode(bytes, name, maxSamples);
    if (!result) {
      why = result.error;
      return nullptr;
    }
    // The decoder applied the limit at the file's own rate, but conversion can enlarge a clip:
    // going from 24000 to 48000 doubles it. Checking here refuses it before resample() allocates.
    const std::size_t converted = ClipDecoder::resampledSamples(*result.clip, sampleRate_);
    if (converted > maxSamples) {
      why = name + ": clip of " + std::to_string(converted) + " samples at " + std::to_string(sampleRate_) +
            " Hz is over the " + (maxSamples * sizeof(float) < kMaxClipBytes ? "memory left for clips" : "clip limit");
      return nullptr;
    }
    if (!samplesHeard_) {
      // Converting the level's music alone took a headless start 2 ms; nothing would ever read the result.
      AudioClip silent;
      silent.name = result.clip->name;
      silent.sampleRate = sampleRate_;
      silent.channels = result.clip->channels;
      // resize() fills with zeros, and the count is the one resample() would produce, so a silent
      // clip runs out exactly when the audible one would.
      silent.samples.resize(converted);
      return std::make_shared<const AudioClip>(std::move(silent));
    }
    return std::make_shared<const AudioClip>(ClipDecoder::resample(*result.clip, sampleRate_));
  } catch (const std::bad_alloc&) {
    why = name + ": out of memory while decoding";
    return nullptr;
  }
}

std::size_t ClipLibrary::preloadAll() {
  std::size_t loaded = 0;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty range and a count
  // of 0 instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const auto ext = entry.path().extension();
    if (ext != ".wav" && ext != ".ogg") continue;
    if (get(entry.path().stem().string())) ++loaded;
  }
  return loaded;
}

}  // namespace pd
