#pragma once
// Small pictures made in memory for tests of decoding and downloads: real PNG and JPEG files, and
// hostile ones (cut short, or with a header that claims an enormous size).
#include <spng.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pd::test {

/// RGBA pixels of a diagonal gradient, so every row differs.
inline std::vector<uint8_t> gradient(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(x * 255 / std::max(1, w - 1));
      p[1] = uint8_t(y * 255 / std::max(1, h - 1));
      p[2] = 128;
      p[3] = 255;
    }
  return px;
}

inline std::string pngBytes(int w, int h) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(w);
  ihdr.height = uint32_t(h);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  auto px = gradient(w, h);
  spng_encode_image(ctx, px.data(), px.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  size_t len = 0;
  int err = 0;
  void* buf = spng_get_png_buffer(ctx, &len, &err);
  std::string out(static_cast<const char*>(buf), len);
  std::free(buf);
  spng_ctx_free(ctx);
  return out;
}

inline std::string jpegBytes(int w, int h) {
  tjhandle tj = tjInitCompress();
  auto px = gradient(w, h);
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  tjCompress2(tj, px.data(), w, 0, h, TJPF_RGBA, &buf, &len, TJSAMP_420, 85, 0);
  std::string out(reinterpret_cast<const char*>(buf), len);
  tjFree(buf);
  tjDestroy(tj);
  return out;
}

/// A PNG signature and a valid IHDR chunk claiming `w` x `h`, with no picture data after it.
inline std::string pngHeaderOnly(uint32_t w, uint32_t h) {
  auto be = [](std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  std::string chunk = "IHDR";
  be(chunk, w);
  be(chunk, h);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  uint32_t crc = 0xffffffffu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  std::string out("\x89PNG\r\n\x1a\n", 8);
  be(out, 13);
  out += chunk;
  be(out, ~crc);
  return out;
}

/// A real JPEG whose frame header is rewritten to claim `w` x `h`.
inline std::string jpegClaiming(uint16_t w, uint16_t h) {
  std::string j = jpegBytes(16, 16);
  for (size_t i = 2; i + 8 < j.size(); ++i)
    if (uint8_t(j[i]) == 0xFF && (uint8_t(j[i + 1]) == 0xC0 || uint8_t(j[i + 1]) == 0xC2)) {
      j[i + 5] = char(h >> 8), j[i + 6] = char(h & 0xff), j[i + 7] = char(w >> 8), j[i + 8] = char(w & 0xff);
      break;
    }
  return j;
}

}  // namespace pd::test
