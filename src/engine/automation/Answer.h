#pragma once
#include "engine/automation/AnswerFormat.h"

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

  /// The answer as the one line the driver prints. A reason quotes outside input, so it is clipped and its
  /// control bytes escaped: an answer is always one readable line.
  std::string line() const {
    if (!ok) return "error: " + AnswerFormat::excerpt(text, AnswerFormat::kLineLimit);
    return text.empty() ? "ok" : "ok " + text;
  }
};

}  // namespace pd
