/*
 * Resolves a texture name to a shared image and remembers the answer in one map. Registered images
 * come first, then the patterns computed here, then a PNG from the folder, so a pattern hides a
 * file of the same name and a registered image hides both.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace pd {

namespace {
uint32_t hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
}  // namespace

TextureLibrary& TextureLibrary::instance() {
  static TextureLibrary library;
  return library;
}

void TextureLibrary::add(const std::string& name, ImagePtr image) { images_[name] = std::move(image); }

ImagePtr TextureLibrary::pattern(const std::string& name, int size) {
  if (name == "circle" || name == "ring") {
    // White discs with soft edges for round buttons, joysticks and reload rings.
    auto img = std::make_shared<Image>(size * 2, size * 2, 4);
    auto px = img->editPixels();
    // For a circle the inner radius of -1 keeps d - inner at 1 or more, so the second clamp below
    // has no effect; a ring of size 64 gets a hole of radius 49.92.
    float r = float(size), inner = name == "ring" ? r * 0.78f : -1.0f;
    for (int y = 0; y < size * 2; ++y)
      for (int x = 0; x < size * 2; ++x) {
        float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
        float a = std::clamp(r - d, 0.0f, 1.0f) * std::clamp(d - inner, 0.0f, 1.0f);
        size_t i = (size_t(y) * size_t(size) * 2 + size_t(x)) * 4;
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = uint8_t(a * 255.0f);
      }
    return img;
  }
  if (name != "checker" && name != "grid" && name != "noise" && name != "planks") return nullptr;
  auto img = std::make_shared<Image>(size, size, 4);
  auto px = img->editPixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Light patterns around white, so the material colour shows through as the main tone.
      float v = 1.0f;
      if (name == "checker") {
        // Numbers eight tiles each way: at size 64, x = 20 is tile 2 and y = 10 is tile 1, and
        // their odd sum makes the pixel white.
        v = ((x * 8 / size) + (y * 8 / size)) % 2 ? 1.0f : 0.78f;
      } else if (name == "grid") {
        v = (x % (size / 4) == 0 || y % (size / 4) == 0) ? 0.7f : 1.0f;
      } else if (name == "noise") {
        v = 0.82f + 0.18f * float(hash(uint32_t(x), uint32_t(y)) & 255u) / 255.0f;
      } else {  // planks
        int plank = y / (size / 8);
        float grain = 0.06f * std::sin(float(x) * 0.4f + float(hash(uint32_t(plank), 7u) % 17u));
        // The first row of each plank is a dark seam, and the hash darkens the whole plank by 0,
        // 0.08 or 0.16.
        v = (y % (size / 8) == 0 ? 0.6f : 0.9f + grain) - 0.08f * float(hash(uint32_t(plank), 3u) % 3u);
      }
      auto b = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f);
      size_t i = (size_t(y) * size_t(size) + size_t(x)) * 4;
      px[i] = px[i + 1] = px[i + 2] = b;
      px[i + 3] = 255;
    }
  }
  return img;
}

ImagePtr TextureLibrary::get(const std::string& name) {
  if (name.empty()) return nullptr;
  // Remembered misses are found here too, so a name that failed before setFolder() stays empty
  // until add() or remove() touches it.
  if (auto it = images_.find(name); it != images_.end()) return it->second;
  ImagePtr image = pattern(name, 64);
  if (!image && !folder_.empty()) image = Image::loadPng((folder_ / (name + ".png")).string());
  if (!image) log::warn("texture \"{}\" not found", name);
  images_[name] = image;  // an empty entry remembers the miss, so it is reported once
  return image;
}

}  // namespace pd
