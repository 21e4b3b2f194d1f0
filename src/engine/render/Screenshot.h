#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pd {

/// Reads the finished frame back and writes it as a PNG.
class Screenshot {
 public:
  /// RGBA pixels of the current framebuffer, rows top to bottom.
  static std::vector<uint8_t> read(int width, int height);
  /// Reads the framebuffer and writes a PNG; false when the file cannot be written.
  static bool save(const std::string& path, int width, int height);
  /// Turns bottom-to-top rows (as GL reads them) into top-to-bottom ones, in place.
  static void flipRows(std::span<uint8_t> rgba, int width, int height);
};

}  // namespace pd
