/*
 * Keeps GL textures in step with CPU images. get finds or creates the entry for an image and use,
 * and upload refills it when the version differs; collect drops entries whose image has died.
 * Entries hold weak pointers, so the cache does not keep images alive. A current GL context is
 * needed throughout.
 */
#include "engine/render/GlTextureCache.h"

namespace pd {

namespace {
void upload(GLuint tex, const Image& image, GlTextureCache::Use use) {
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows are tightly packed; with GL's default alignment of 4, a mask 5 pixels wide would be read
  // as 8 bytes per row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  bool mask = image.channels() == 1;
  glTexImage2D(GL_TEXTURE_2D, 0, mask ? GL_R8 : GL_RGBA8, image.width(), image.height(), 0, mask ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, image.pixels().data());
  if (mask) {  // coverage masks (glyphs) read as white with that alpha
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  bool surface = use == GlTextureCache::Use::Surface;
  GLint wrap = surface ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, surface ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  // Must follow the upload, as the levels are built from the pixels just sent and the surface
  // filter needs them.
  if (surface) glGenerateMipmap(GL_TEXTURE_2D);
}
}  // namespace

GlTextureCache::~GlTextureCache() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e.texture);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::get(const ImagePtr& image, Use use) {
  if (!image) {
    if (!white_) {
      Image white(1, 1, 4);
      for (uint8_t& b : white.editPixels()) b = 255;
      glGenTextures(1, &white_);
      upload(white_, white, Use::Ui);
    }
    return white_;
  }
  // Surface and UI uses of one image keep separate textures; the low bit of the key tells them apart.
  uint64_t key = (image->id() << 1) | (use == Use::Surface ? 1u : 0u);
  // A new entry starts with texture 0 and version 0, so the two tests below create and fill it.
  // Image 5 has key 10 for Ui and 11 for Surface.
  Entry& e = entries_[key];
  if (!e.texture) {
    glGenTextures(1, &e.texture);
    e.image = image;
  }
  if (e.version != image->version()) {
    upload(e.texture, *image, use);
    e.version = image->version();
  }
  return e.texture;
}

void GlTextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.image.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pd
