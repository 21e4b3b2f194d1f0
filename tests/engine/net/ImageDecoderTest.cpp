/*
 * Tests decoding PNG and JPEG bytes into RGBA pixels of four bytes each. Images of known size are
 * made in memory and decoded, damaged copies and headers with invented sizes must give an error
 * and no pixels, and limits set just below what an image needs must refuse it.
 */
#include "engine/net/ImageDecoder.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

namespace pd::test {
namespace {

// The span only points into the string, which must outlive its use; a temporary lives until the
// end of the full expression, long enough for decode().
std::span<const uint8_t> bytesOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(ImageDecoderTest, PngAndJpegDecodeToRgbaOfTheirSize) {
  DecodedImage png = ImageDecoder::decode(bytesOf(pngBytes(40, 30)));
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.width, 40);
  EXPECT_EQ(png.height, 30);
  ASSERT_EQ(png.rgba.size(), 40u * 30u * 4u);
  // Row 29 and column 39, counted from zero, are pixel 29 * 40 + 39 = 1199, so its red is byte
  // 4796 and its green 4797.
  EXPECT_EQ(png.rgba[(29 * 40 + 39) * 4 + 0], 255) << "the bottom-right pixel is the gradient's end";
  EXPECT_EQ(png.rgba[(29 * 40 + 39) * 4 + 1], 255);

  DecodedImage jpeg = ImageDecoder::decode(bytesOf(jpegBytes(64, 48)));
  ASSERT_TRUE(jpeg.ok()) << jpeg.error;
  EXPECT_EQ(jpeg.width, 64);
  EXPECT_EQ(jpeg.height, 48);
  EXPECT_EQ(jpeg.rgba.size(), 64u * 48u * 4u);
  EXPECT_EQ(jpeg.rgba[3], 255) << "a JPEG is opaque";
}

TEST(ImageDecoderTest, DamagedOrOversizedFilesAreRefusedWithAReason) {
  const std::string png = pngBytes(40, 30), jpeg = jpegBytes(64, 48);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Decoded to RGBA, 30000 x 30000 pixels would take 3,600,000,000 bytes, more than a signed
  // 32-bit size can hold.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"png signature only", png.substr(0, 8)},
      {"png cut in half", png.substr(0, png.size() / 2)},
      // The last 20 bytes are checksums and the closing chunk; 30 cuts into the compressed rows.
      {"png cut inside its last rows", png.substr(0, png.size() - 30)},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg markers only", jpeg.substr(0, 4)},
      {"png claiming 30000 x 30000", pngHeaderOnly(30000, 30000)},
      {"png claiming 0 x 10", pngHeaderOnly(0, 10)},
      {"jpeg claiming 30000 x 30000", jpegClaiming(30000, 30000)},
  };
  for (const Case& c : cases) {
    DecodedImage d = ImageDecoder::decode(bytesOf(c.bytes));
    EXPECT_FALSE(d.ok()) << c.what;
    EXPECT_TRUE(d.rgba.empty()) << c.what;
  }
}

TEST(ImageDecoderTest, TheDecodedByteLimitIsCheckedAgainstTheHeader) {
  ImageLimits tight;
  // The image needs 40 * 30 * 4 = 4800 bytes. The limit starts at 4799, one short, and is later
  // raised to exactly 4800, which must pass.
  tight.maxDecodedBytes = 40 * 30 * 4 - 1;
  EXPECT_FALSE(ImageDecoder::decode(bytesOf(pngBytes(40, 30)), tight).ok());
  EXPECT_FALSE(ImageDecoder::decode(bytesOf(jpegBytes(40, 30)), tight).ok());
  tight.maxDecodedBytes += 1;
  EXPECT_TRUE(ImageDecoder::decode(bytesOf(pngBytes(40, 30)), tight).ok());
  ImageLimits narrow;
  // One pixel less than the image is wide, with the byte limit left at its default so that the
  // width decides.
  narrow.maxWidth = 39;
  EXPECT_FALSE(ImageDecoder::decode(bytesOf(pngBytes(40, 30)), narrow).ok());
  EXPECT_FALSE(ImageDecoder::decode(bytesOf(jpegBytes(40, 30)), narrow).ok());
}

}  // namespace
}  // namespace pd::test
