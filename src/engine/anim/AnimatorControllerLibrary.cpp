/*
 * Keeps one shared map from a controller's normalised file path to the result of loading it. get
 * answers from the map first, then checks the name, the file and its contents, and stores what
 * came out, null included. add and clear change the same map, but a machine that already holds a
 * controller keeps it through its shared pointer.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace pd {

namespace {

using Cache = std::map<std::string, std::shared_ptr<const AnimatorController>>;
Cache& cache() {
  static Cache c;
  return c;
}

std::string key(const std::string& name, const std::filesystem::path& contentDir) {
  // Normalising lets different spellings of one folder, such as "content/./" and "content/", share
  // an entry.
  return (contentDir / "anim" / (name + ".json")).lexically_normal().string();
}

// Names come from scene files: a plain file name, never a way out of the folder.
bool plainName(const std::string& name) {
  // Dots and slashes are not in the allowed set, so "../x" is refused before a file is opened.
  return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::get(const std::string& name,
                                                                         const std::filesystem::path& contentDir) {
  const std::string path = key(name, contentDir);
  // A stored null is a hit as well, so a failed name returns here without a second warning until
  // clear removes it or add replaces it.
  if (auto it = cache().find(path); it != cache().end()) return it->second;
  std::shared_ptr<const AnimatorController> result;
  if (!plainName(name)) {
    log::warn("anim: controller name '{}' is not a plain name", name);
  } else if (!std::filesystem::is_regular_file(path)) {
    log::warn("anim: no controller file {}", path);
  } else {
    auto parsed = AnimatorController::load(path);
    for (const auto& e : parsed.errors) log::error("anim: {}", e);
    result = parsed.controller;
  }
  cache()[path] = result;  // failures too, so a broken file is reported once
  return result;
}

void AnimatorControllerLibrary::add(const std::string& name, const std::filesystem::path& contentDir,
                                    std::shared_ptr<const AnimatorController> controller) {
  cache()[key(name, contentDir)] = std::move(controller);
}

void AnimatorControllerLibrary::clear() { cache().clear(); }

}  // namespace pd
