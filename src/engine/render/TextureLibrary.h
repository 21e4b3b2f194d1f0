#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/Image.h"

namespace pd {

/// Surface textures by name: made in code (the built-in patterns) or read from <content>/textures/<name>.png
/// on first use. An unknown name is logged once and reads as none.
class TextureLibrary {
 public:
  /// The process's library.
  static TextureLibrary& instance();

  /// Where texture files are looked for.
  void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  /// Registers an image under a name (replacing one of that name).
  void add(const std::string& name, ImagePtr image);
  /// Forgets a registered image (a downloaded picture whose owner is gone).
  void remove(const std::string& name) { images_.erase(name); }
  /// The image of a name: registered, built in (surfaces "checker", "grid", "noise", "planks"; UI shapes
  /// "circle", "ring"), or loaded; empty if none.
  ImagePtr get(const std::string& name);

  /// A procedural pattern of the given size, or empty for an unknown pattern name.
  static ImagePtr pattern(const std::string& name, int size = 64);

 private:
  std::filesystem::path folder_;
  std::map<std::string, ImagePtr> images_;
};

}  // namespace pd
