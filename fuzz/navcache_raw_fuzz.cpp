// Navigation cache files as found on disk: most damage is caught by the checksum.
#include "FuzzSupport.h"
#include "NavFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pd::fuzz::loadNavCache(std::vector<unsigned char>(data, data + size));
  return 0;
}
