#include "engine/audio/ClipLibrary.h"

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace pd {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Clip names come from scene files: plain names only, never a way out of the sounds folder.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path folder, int sampleRate)
    : folder_(std::move(folder)), sampleRate_(sampleRate) {}

const AudioClip* ClipLibrary::get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (missing_.contains(name)) return nullptr;
  const AudioClip* clip = load(name);
  if (!clip) missing_.insert(name);
  return clip;
}

const AudioClip* ClipLibrary::add(AudioClip clip) {
  auto converted = std::make_shared<const AudioClip>(ClipDecoder::resample(clip, sampleRate_));
  const AudioClip* raw = converted.get();
  missing_.erase(raw->name);
  if (auto it = clips_.find(raw->name); it != clips_.end()) retired_.push_back(std::move(it->second));
  clips_[raw->name] = std::move(converted);
  return raw;
}

const AudioClip* ClipLibrary::load(const std::string& name) {
  if (!validName(name)) {
    log::warn("audio: clip name '{}' is not a plain name", name);
    return nullptr;
  }
  for (const char* ext : {".wav", ".ogg"}) {
    const auto path = folder_ / (name + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // Files do not change while the game runs; the key holds the rate they were converted to.
    static std::map<std::string, std::shared_ptr<const AudioClip>> decoded;
    const std::string key =
        std::filesystem::absolute(path, ec).lexically_normal().string() + "@" + std::to_string(sampleRate_);
    auto& shared = decoded[key];
    if (!shared) {
      std::vector<std::uint8_t> bytes;
      if (!readFile(path, bytes)) {
        log::warn("audio: cannot read {}", path.string());
        decoded.erase(key);
        return nullptr;
      }
      ClipResult result = ClipDecoder::decode(bytes, name);
      if (!result) {
        log::warn("audio: {}", result.error);
        decoded.erase(key);
        return nullptr;
      }
      shared = std::make_shared<const AudioClip>(ClipDecoder::resample(*result.clip, sampleRate_));
    }
    clips_[name] = shared;
    return shared.get();
  }
  log::warn("audio: no clip '{}' in {}", name, folder_.string());
  return nullptr;
}

std::size_t ClipLibrary::preloadAll() {
  std::size_t loaded = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const auto ext = entry.path().extension();
    if (ext != ".wav" && ext != ".ogg") continue;
    if (get(entry.path().stem().string())) ++loaded;
  }
  return loaded;
}

}  // namespace pd
