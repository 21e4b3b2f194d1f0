/*
 * Turns PNG or JPEG bytes into tightly packed RGBA rows. The leading bytes choose the decoder,
 * which reads the header, holds its figures against the caller's limits, and only then allocates
 * the pixel buffer and decodes into it. Width and height are filled in last, and each failure
 * returns a fresh result holding just a reason, so pixels from an interrupted decode never reach
 * the caller.
 */
#include "engine/net/ImageDecoder.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace pd {

namespace {
constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kJpegMagic[3] = {0xFF, 0xD8, 0xFF};
// Ancillary chunks (text, profiles) are skipped past these sizes instead of being held in memory.
constexpr size_t kPngChunkBytes = 1u << 20;
constexpr size_t kPngChunkCache = 4u << 20;

// The length is tested first, so a file shorter than the signature fails to match instead of being
// read past its end.
bool startsWith(std::span<const uint8_t> bytes, const uint8_t* magic, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// The reason must not be empty: an empty error is what marks a result as good.
DecodedImage failure(std::string reason) {
  DecodedImage d;
  d.error = std::move(reason);
  return d;
}

// The size check shared by both formats, done on the header's figures.
std::string checkSize(uint64_t width, uint64_t height, const ImageLimits& limits) {
  // An empty return means the size is accepted; a side exactly at its limit passes.
  if (width == 0 || height == 0) return "the picture has no pixels";
  if (width > uint64_t(limits.maxWidth) || height > uint64_t(limits.maxHeight))
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + ", over the limit of " +
           std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
  // Both sides can be within bounds and the picture still too big: with the default limits 4096 x
  // 4096 needs 67,108,864 bytes against 16,777,216 allowed, while 2048 x 2048 needs exactly that
  // and passes.
  if (width * height * 4 > limits.maxDecodedBytes)
    return "the picture would take " + std::to_string(width * height * 4) + " bytes, over the limit of " +
           std::to_string(limits.maxDecodedBytes);
  return {};
}
}  // namespace

DecodedImage ImageDecoder::decode(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  if (startsWith(bytes, kPngMagic, sizeof kPngMagic)) return decodePng(bytes, limits);
  if (startsWith(bytes, kJpegMagic, sizeof kJpegMagic)) return decodeJpeg(bytes, limits);
  return failure("not a PNG or JPEG picture");
}

DecodedImage ImageDecoder::decodePng(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
  if (!ctx) return failure("out of memory");
  // Set before the header is read, so that the library applies these limits while parsing it.
  spng_set_image_limits(ctx.get(), uint32_t(limits.maxWidth), uint32_t(limits.maxHeight));
  spng_set_chunk_limits(ctx.get(), kPngChunkBytes, kPngChunkCache);
  if (int e = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return failure(spng_strerror(e));
  spng_ihdr ihdr{};
  if (int e = spng_get_ihdr(ctx.get(), &ihdr)) {
    // The library refuses an oversized header itself; say so in the same words as a JPEG would get.
    if (e == SPNG_EWIDTH || e == SPNG_EHEIGHT || e == SPNG_EUSER_WIDTH || e == SPNG_EUSER_HEIGHT)
      return failure("the picture is over the limit of " + std::to_string(limits.maxWidth) + " x " +
                     std::to_string(limits.maxHeight));
    return failure(spng_strerror(e));
  }
  if (std::string why = checkSize(ihdr.width, ihdr.height, limits); !why.empty()) return failure(why);
  size_t size = 0;
  if (int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return failure(spng_strerror(e));
  // Callers step through the rows by width, so the library's figure must agree with four bytes a
  // pixel: 100 x 50 has to give 20,000.
  if (size != size_t(ihdr.width) * ihdr.height * 4) return failure("unexpected decoded size");
  DecodedImage out;
  out.rgba.resize(size);
  if (int e = spng_decode_image(ctx.get(), out.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return failure(spng_strerror(e));
  out.width = int(ihdr.width);
  out.height = int(ihdr.height);
  return out;
}

DecodedImage ImageDecoder::decodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  // The library takes the length as an unsigned long, which is 32 bits on some platforms; lengths
  // up to 2,147,483,647 survive that cast.
  if (bytes.size() > 0x7fffffffu) return failure("the file is too large");
  std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitDecompress(), &tjDestroy);
  if (!tj) return failure("out of memory");
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());  // the library's signature; it does not write
  if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                          &colourspace) != 0)
    return failure(tjGetErrorStr2(tj.get()));
  // Must come before the casts to unsigned below, where -1 would turn into an enormous width and
  // be reported as over the limit.
  if (width < 0 || height < 0) return failure("the picture has no pixels");
  if (std::string why = checkSize(uint64_t(width), uint64_t(height), limits); !why.empty()) return failure(why);
  DecodedImage out;
  // Rows have no padding, which matches the pitch of 0 passed to the decoder: 100 x 50 takes
  // 20,000 bytes.
  out.rgba.resize(size_t(width) * size_t(height) * 4);
  // Warnings (a file cut short, damaged data) end the decoding rather than fill in grey; a progressive file
  // with an absurd number of scans is refused.
  if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(bytes.size()), out.rgba.data(), width, 0, height,
                    TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    return failure(tjGetErrorStr2(tj.get()));
  out.width = width;
  out.height = height;
  return out;
}

}  // namespace pd
