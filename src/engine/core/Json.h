#pragma once
#include "engine/core/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pd {

/// Bounds on a JSON document from outside (a file, a reply, a driver line), checked before anything is built.
struct JsonLimits {
  std::size_t maxBytes = std::size_t{16} << 20;
  int maxDepth = 32;  ///< objects and lists inside each other; the outermost is level 1
};

/// Parses one JSON document under `limits`. Text over the size, nested too deep, not JSON, or holding a raw
/// NUL byte (JSON never does, and the parser would stop there and miss whatever follows) is refused.
Result<nlohmann::json> parseJsonLimited(std::string_view text, JsonLimits limits = {});

/// Reads a whole file, refusing one over `maxBytes` before reading it. Messages do not repeat the path: the
/// caller names the file in its own report.
Result<std::string> readFileLimited(const std::filesystem::path& path, std::size_t maxBytes = std::size_t{32} << 20);

/// The one way a JSON file is read: `readFileLimited` with `limits.maxBytes`, then `parseJsonLimited`.
Result<nlohmann::json> loadJsonFile(const std::filesystem::path& path, JsonLimits limits = {});

}  // namespace pd
