/*
 * Holds CPU bitmaps and converts them from and to encoded image bytes through the stb libraries.
 * File and memory decoding both funnel into decodeChecked, which limits the byte count and the
 * dimensions before pixels are decoded. Each constructed image takes a fresh id, and edit calls
 * raise its version, so a cached copy can be matched on both.
 */
#include "engine/render/Image.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>

// These macros must come before the stb includes, which read them to choose limits, formats and
// static linkage. The side limit equals kMaxSide below.
#define STBI_MAX_DIMENSIONS 4096
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace pd {

namespace {
// Atomic, so images constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextImageId{1};
constexpr int kMaxSide = 4096;
constexpr size_t kMaxPngBytes = 16u << 20;
}  // namespace

Image::Image(int width, int height, int channels)
    : width_(width), height_(height), channels_(channels), id_(nextImageId++) {
  assert(width > 0 && height > 0 && (channels == 1 || channels == 4));
  pixels_.assign(size_t(width) * size_t(height) * size_t(channels), 0);
}

std::span<uint8_t> Image::editPixels() {
  // The version rises before the caller writes, so later writes through a kept span need touch().
  ++version_;
  return pixels_;
}

uint8_t* Image::editAt(int x, int y) {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  ++version_;
  // Rows are packed without padding: in an RGBA image 10 wide, pixel (3, 2) starts at byte (2 * 10
  // + 3) * 4 = 92.
  return pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * size_t(channels_);
}

std::shared_ptr<Image> Image::decodePng(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first so memcmp cannot read past a short buffer.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) return nullptr;
  return decodeChecked(bytes);
}

std::shared_ptr<Image> Image::decode(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), kJpeg, 3) == 0) return decodeChecked(bytes);
  return decodePng(bytes);
}

std::shared_ptr<Image> Image::decodeChecked(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxPngBytes) return nullptr;
  int w = 0, h = 0, n = 0;
  // Read the header first so an absurd size is refused before any pixel memory is reserved.
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) return nullptr;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  // Asking for 4 channels yields RGBA whatever the source holds; n only reports the source's own
  // count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  if (!data) return nullptr;
  auto image = std::make_shared<Image>(w, h, 4);
  std::memcpy(image->editPixels().data(), data, size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return image;
}

std::shared_ptr<Image> Image::loadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  // tellg gives -1 on failure, so this rejects that as well as an empty file.
  if (size <= 0 || size_t(size) > kMaxPngBytes) return nullptr;
  bytes.resize(size_t(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return nullptr;
  return decodePng(bytes);
}

bool Image::writePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace pd
