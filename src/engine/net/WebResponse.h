#pragma once
#include <string>

namespace pd {

/// How a download ended. `ok` means a 2xx status with the whole body within the limits; anything else
/// carries a one-line reason and no body.
struct WebResponse {
  bool ok = false;
  long status = 0;       ///< HTTP status of the last reply; 0 when none came
  std::string body;      ///< the bytes received (only when ok)
  std::string error;     ///< why it failed; empty when ok
};

}  // namespace pd
