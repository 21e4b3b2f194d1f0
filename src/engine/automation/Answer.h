#pragma once
#include <string>

namespace pd {

/// One answer of the driver: `ok`, `ok VALUE` or `error: REASON`.
struct Answer {
  bool ok = true;
  std::string text;  ///< the value after "ok " (may be empty), or the reason of an error

  /// A plain success.
  static Answer done() { return {true, {}}; }
  /// A success carrying a printed value.
  static Answer value(std::string v) { return {true, std::move(v)}; }
  /// A failure with its reason.
  static Answer fail(std::string reason) { return {false, std::move(reason)}; }

  /// The answer as the one line the driver prints.
  std::string line() const {
    if (!ok) return "error: " + text;
    return text.empty() ? "ok" : "ok " + text;
  }
};

}  // namespace pd
