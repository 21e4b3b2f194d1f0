#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pd {

/// The verdict on an address the game wants to open: what to open, or why not.
struct UrlCheck {
  bool allowed = false;  ///< whether the address may be opened
  std::string url;     ///< the address to hand to the opener (a store link becomes its web page)
  std::string reason;  ///< why it was refused; empty when allowed
};

/// Decides which addresses the game may open in the browser.
///
/// Only `http` and `https` addresses with a plain host, and store links (`market://details?id=...`, also
/// `search?`, `dev?` and `developer?`) pass; a store link is rewritten onto the store's web pages given by
/// `storeWebPrefix`, since a desktop has no store app. Anything with bytes outside printable ASCII, a space
/// or a character a shell or the opener's helpers could act on (quotes, backtick, `$`, `;`, `|`, `&`, `<`,
/// `>`, backslash) is refused, as are user names in the host part and addresses over `kMaxLength`.
class UrlPolicy {
 public:
  /// Longest address accepted.
  static constexpr std::size_t kMaxLength = 2048;
  /// Checks `url`; `storeWebPrefix` (for example the store's ".../store/apps/") is where store links go.
  static UrlCheck check(std::string_view url, std::string_view storeWebPrefix);
};

}  // namespace pd
