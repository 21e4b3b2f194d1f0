#pragma once
#include <string>

namespace pd {

/// Short on-device messages; the desktop build shows none.
class AndroidUtills {
 public:
  /// Shows a short message (does nothing here).
  static void ShowMessage(const std::string& message);
};

}  // namespace pd
