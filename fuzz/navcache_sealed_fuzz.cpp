// Navigation cache files written by a faulty build or by hand: the input is the file without its
// checksum, which is recomputed, so every byte reaches the tile checks.
#include "FuzzSupport.h"
#include "NavFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  const std::uint64_t sum = pd::NavMeshData::checksum(bytes.data(), bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(&sum);
  bytes.insert(bytes.end(), s, s + sizeof sum);
  pd::fuzz::loadNavCache(std::move(bytes));
  return 0;
}
