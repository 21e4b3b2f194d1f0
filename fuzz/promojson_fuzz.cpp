// Feeds arbitrary bytes to the two readers of the promotion service's replies: they must accept or refuse,
// never crash, and the list read as an array must agree with the same body read inside {"apps": ...}.
#include "game/monetization/CrossPromoReader.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  auto list = pd::CrossPromoReader::readAppList(body);
  (void)pd::CrossPromoReader::readAdModel(body);
  // Where the array form accepts a body, the wrapped form accepts it too, with the same apps.
  if (list.ok()) {
    auto wrapped = pd::CrossPromoReader::readRootobj("{\"apps\":" + body + "}");
    if (!wrapped.ok() || wrapped->apps.size() != list->apps.size()) std::abort();
  }
  return 0;
}
