#pragma once

#include "engine/anim/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pd {

/// Controller files (content/anim/<name>.json) by name, read once and shared by every animator using them.
class AnimatorControllerLibrary {
 public:
  /// The controller `name` from `contentDir`/anim; null (errors logged once) when missing or invalid.
  static std::shared_ptr<const AnimatorController> get(const std::string& name,
                                                       const std::filesystem::path& contentDir);
  /// Registers a controller under a name (tests, controllers built in code); replaces a loaded one.
  static void add(const std::string& name, const std::filesystem::path& contentDir,
                  std::shared_ptr<const AnimatorController> controller);
  /// Forgets every controller (files are read again on next use).
  static void clear();
};

}  // namespace pd
