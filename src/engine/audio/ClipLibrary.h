#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pd {

/// The game's clips by name, loaded on first use from `<folder>/<name>.wav` or `.ogg` and converted to the
/// mixer's rate. Clips stay loaded for the library's lifetime, so the mixer may keep plain pointers to them.
/// Decoded files are shared by every library of the process, so a new engine does not decode them again.
class ClipLibrary {
 public:
  /// Bytes one clip may take once converted to the mixer's rate.
  static constexpr std::size_t kMaxClipBytes = std::size_t{64} << 20;
  /// Bytes all decoded clips of the process may take together; a clip that would pass it is refused.
  static constexpr std::size_t kMaxTotalBytes = std::size_t{256} << 20;

  /// Library reading from `folder` (content/sounds) and converting to `sampleRate`.
  ClipLibrary(std::filesystem::path folder, int sampleRate);

  /// The clip called `name`, loading it if needed; null (logged once) when it is missing or unreadable.
  const AudioClip* get(const std::string& name);
  /// Adds or replaces a clip made in code (tests, generated tones); it is converted to the mixer's rate.
  const AudioClip* add(AudioClip clip);
  /// Loads every clip in the folder now, so the first shot does not wait on the disk. Returns how many loaded.
  std::size_t preloadAll();

  /// Whether loaded clips are heard. When not (a headless run), a file is decoded for its length but not
  /// converted: the clip keeps its length at the mixer's rate and its samples are silence. Clips made in code
  /// are converted either way.
  void setSamplesHeard(bool heard) { samplesHeard_ = heard; }

  /// Frames per second clips are converted to.
  int sampleRate() const { return sampleRate_; }
  /// The folder clips are read from.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  const AudioClip* load(const std::string& name);
  // Reads, decodes and converts one file within `bytesLeft`; null with the reason otherwise.
  std::shared_ptr<const AudioClip> decodeFile(const std::filesystem::path& path, const std::string& name,
                                              std::size_t bytesLeft, std::string& why) const;

  std::filesystem::path folder_;
  int sampleRate_;
  bool samplesHeard_ = true;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  std::vector<std::shared_ptr<const AudioClip>> retired_;  // replaced clips that may still be sounding
};

}  // namespace pd
