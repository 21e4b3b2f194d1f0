/*
 * Copies the current framebuffer into memory as opaque RGBA with the top row first, and stores it
 * as a PNG when asked; an empty read, as for a zero size, ends the save before the writer is
 * called.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/render/Image.h"

namespace pd {

void Screenshot::flipRows(std::span<uint8_t> rgba, int width, int height) {
  const size_t row = size_t(width) * 4;
  if (rgba.size() < row * size_t(height)) return;
  // Row y trades places with row height - 1 - y: with 5 rows, 0 and 1 swap with 4 and 3 while row
  // 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(rgba.begin() + ptrdiff_t(size_t(y) * row), rgba.begin() + ptrdiff_t(size_t(y + 1) * row),
                     rgba.begin() + ptrdiff_t(size_t(height - 1 - y) * row));
  }
}

std::vector<uint8_t> Screenshot::read(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  flipRows(pixels, width, height);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque, whatever blending left
  return pixels;
}

bool Screenshot::save(const std::string& path, int width, int height) {
  auto pixels = read(width, height);
  return !pixels.empty() && Image::writePng(path, width, height, pixels);
}

}  // namespace pd
