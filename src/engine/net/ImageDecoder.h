#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pd {

/// The largest picture taken from outside. Checked against the file's header before any pixel is decoded,
/// so a small file that claims to be huge costs nothing.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::size_t maxDecodedBytes = 16u << 20;  ///< RGBA bytes after decoding
};

/// A decoded picture: RGBA rows from the top, or why there is none.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string error;  ///< empty on success
  bool ok() const { return error.empty(); }
};

/// Decodes downloaded PNG (libspng) and JPEG (libjpeg-turbo) pictures, told apart by their first bytes.
/// Truncated, damaged or oversized files are refused with a reason; nothing is ever half-decoded.
/// A pure function of the bytes, so it can be fuzzed.
class ImageDecoder {
 public:
  static DecodedImage decode(std::span<const uint8_t> bytes, const ImageLimits& limits = {});
  static DecodedImage decodePng(std::span<const uint8_t> bytes, const ImageLimits& limits = {});
  static DecodedImage decodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits = {});
};

}  // namespace pd
