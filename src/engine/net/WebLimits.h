#pragma once
#include <cstddef>

namespace pd {

/// What one download may cost. Replies come from outside the game, so every transfer is bounded in time and
/// size; the size is counted as the bytes arrive, not taken from what the server announces.
struct WebLimits {
  /// Largest JSON reply taken (the promotion list and the splash app).
  static constexpr std::size_t kJsonBytes = 256u << 10;
  /// Largest picture taken.
  static constexpr std::size_t kImageBytes = 4u << 20;

  double connectSeconds = 10.0;  ///< giving up on a server that does not accept the connection
  double totalSeconds = 30.0;    ///< giving up on the whole transfer, redirects included
  std::size_t maxBytes = kJsonBytes;
  long maxRedirects = 3;         ///< followed only to http and https addresses
};

}  // namespace pd
