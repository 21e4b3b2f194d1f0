#pragma once
// What the fuzz targets share: quiet logs, a scratch folder, and a headless engine with the game's systems.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pd {
class Engine;
}

namespace pd::fuzz {

/// Logs only errors, so the fuzzer's own output stays readable; call once from LLVMFuzzerInitialize.
void quietLogs();
/// A scratch folder of this process, created on first use.
const std::filesystem::path& scratch();
/// The game's content folder (the source tree's content/).
std::filesystem::path content();
/// The bytes as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
/// A headless engine with the systems the game runs with (store, input, interface, physics, navigation,
/// audio, drawing without a window) and the scene list loaded. One per process.
Engine& engine();

}  // namespace pd::fuzz
