#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Image.h"

namespace pd {

/// GPU copies of images, made on first use, refreshed when an image changes and freed once it is gone.
class GlTextureCache {
 public:
  /// How a texture is sampled: UI images are clamped and not mip-mapped, surface textures repeat.
  enum class Use { Ui, Surface };

  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// The texture of an image (a white pixel for none), uploaded or refreshed if needed.
  GLuint get(const ImagePtr& image, Use use);
  /// Frees the textures of images nobody holds any more.
  void collect();
  /// Number of live GPU textures.
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Image> image;
    GLuint texture = 0;
    uint32_t version = 0;
  };
  std::unordered_map<uint64_t, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace pd
