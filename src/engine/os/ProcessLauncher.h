#pragma once
#include <string>
#include <vector>

namespace pd {

/// Starts desktop helper programs directly, never through a shell.
class ProcessLauncher {
 public:
  /// Starts `argv[0]` (looked up on PATH) with `argv` as its arguments, one element each, without waiting
  /// for it; the child is reaped in the background. False, with `error` set, when it could not start.
  static bool spawn(const std::vector<std::string>& argv, std::string& error);
};

}  // namespace pd
