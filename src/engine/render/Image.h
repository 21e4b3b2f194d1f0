#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pd {

/// A CPU bitmap (1 channel coverage or 4 channel RGBA, rows top to bottom) that the GPU side uploads on demand.
class Image {
 public:
  /// Makes a cleared image of the given size; channels is 1 (coverage) or 4 (RGBA).
  Image(int width, int height, int channels);

  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }
  /// 1 for a coverage mask (drawn as white with that alpha), 4 for RGBA.
  int channels() const { return channels_; }
  /// Process-wide unique id, so GPU caches never confuse two images.
  uint64_t id() const { return id_; }
  /// Bumped by every change; the GPU copy is refreshed when it differs.
  uint32_t version() const { return version_; }

  /// Read access to the pixel bytes.
  std::span<const uint8_t> pixels() const { return pixels_; }
  /// Write access to the pixel bytes; bumps the version.
  std::span<uint8_t> editPixels();
  /// Pointer to the first byte of pixel (x, y); bumps the version.
  uint8_t* editAt(int x, int y);
  /// Marks the pixels changed after writes through an earlier editPixels span.
  void touch() { ++version_; }

  /// Decodes a PNG file (at most 4096 x 4096) into RGBA; empty on any failure.
  static std::shared_ptr<Image> loadPng(const std::string& path);
  /// Decodes PNG bytes (at most 4096 x 4096) into RGBA; empty on any failure.
  static std::shared_ptr<Image> decodePng(std::span<const uint8_t> bytes);
  /// Decodes PNG or JPEG bytes (told apart by their magic bytes; at most 4096 x 4096) into RGBA, for images
  /// from outside such as downloads; empty on any failure.
  static std::shared_ptr<Image> decode(std::span<const uint8_t> bytes);
  /// Writes RGBA rows to a PNG file; false when the file cannot be written.
  static bool writePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

 private:
  static std::shared_ptr<Image> decodeChecked(std::span<const uint8_t> bytes);
  int width_, height_, channels_;
  uint64_t id_;
  uint32_t version_ = 1;
  std::vector<uint8_t> pixels_;
};

/// Shared handle to an image; the draw lists and materials keep their images alive while they use them.
using ImagePtr = std::shared_ptr<const Image>;

}  // namespace pd
