// Feeds arbitrary bytes to the decoder of downloaded pictures: it must refuse or decode, never crash, and a
// decoded picture must hold exactly its stated pixels.
#include "engine/net/ImageDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pd::ImageLimits limits;
  limits.maxWidth = limits.maxHeight = 1024;  // keeps each run small; the checks are the same at any limit
  limits.maxDecodedBytes = 4u << 20;
  pd::DecodedImage image = pd::ImageDecoder::decode({data, size}, limits);
  if (image.ok() && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
  if (!image.ok() && !image.rgba.empty()) std::abort();
  return 0;
}
