// Scene files: parse and check, and when a file passes, load it into a headless engine for two frames.
#include "FuzzSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  pd::fuzz::engine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = pd::fuzz::text(data, size);
  pd::SceneParseResult parsed = pd::parseScene(bytes, "fuzz.json");
  if (!parsed.scene) return 0;
  pd::Engine& engine = pd::fuzz::engine();
  if (!engine.scenes().loadText(bytes, "Fuzz").empty()) return 0;
  engine.frame();
  engine.frame();
  return 0;
}
