#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Screenshot.h"

namespace pd {
namespace {

// A PNG signature and an IHDR chunk claiming the given size (CRC left zero; the size check comes first).
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
  const int w = 5, h = 3;
  std::vector<uint8_t> rgba(w * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 + 11);
  const std::string path = ::testing::TempDir() + "image_roundtrip.png";
  ASSERT_TRUE(Image::writePng(path, w, h, rgba));
  auto back = Image::loadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), w);
  EXPECT_EQ(back->height(), h);
  EXPECT_EQ(std::vector<uint8_t>(back->pixels().begin(), back->pixels().end()), rgba);
  std::remove(path.c_str());
  EXPECT_FALSE(Image::writePng(path, w, h, std::vector<uint8_t>(10)));  // too few pixels for the size
}

TEST(Image, RefusesWhatIsNotASmallEnoughImage) {
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},               // a JPEG that stops at once
      pngHeader(8, 8),                               // a header and nothing after it
      pngHeader(5000, 16),                           // wider than 4096
      pngHeader(100000, 100000),
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(Image::decode(bad[i])) << "case " << i;
  EXPECT_FALSE(Image::loadPng("/nonexistent/picture.png"));
}

TEST(Screenshot, FlipsRowsTopToBottom) {
  for (int h : {1, 2, 3, 4}) {
    std::vector<uint8_t> px(size_t(h) * 2 * 4);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < 8; ++i) px[size_t(y) * 8 + size_t(i)] = uint8_t(y);
    Screenshot::flipRows(px, 2, h);
    for (int y = 0; y < h; ++y) EXPECT_EQ(px[size_t(y) * 8 + 5], uint8_t(h - 1 - y)) << h << " rows";
  }
}

}  // namespace
}  // namespace pd
