#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace pd {

/// Parses JSON from outside (files, replies) with a nesting-depth limit; errors are values.
struct JsonResult {
  nlohmann::json value;
  std::string error;  ///< empty on success
  bool ok() const { return error.empty(); }
};
JsonResult parseJsonLimited(std::string_view text, int maxDepth = 32, size_t maxBytes = 16u << 20);

/// Reads a whole file into memory, refusing anything over `maxBytes`; errors are values.
struct FileResult {
  std::string bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};
FileResult readFileLimited(const std::string& path, size_t maxBytes = 32u << 20);

}  // namespace pd
