// Animation controllers: parse, check and build.
#include "FuzzSupport.h"

#include "engine/anim/AnimatorController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  return 0;
}

// The result is dropped because refusing an input is as good as accepting it; only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)pd::AnimatorController::parse(std::string(pd::fuzz::text(data, size)), "fuzz.json");
  return 0;
}
