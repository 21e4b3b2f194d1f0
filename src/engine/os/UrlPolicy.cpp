/*
 * Decides whether an address may be opened, and returns either the text to open or a reason for
 * refusal. Length and character checks run first, so the later steps see only printable ASCII
 * without shell characters. A store link is then rewritten onto the web prefix and sent through
 * the whole check again; other addresses must have an http or https scheme and a plain host.
 */
#include "engine/os/UrlPolicy.h"

#include <cctype>

namespace pd {
namespace {

UrlCheck refuse(std::string reason) { return {false, {}, std::move(reason)}; }

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only `s` is lowered, so `prefix` must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Letters, digits, dots and dashes, an optional port, or a bracketed IPv6 literal.
bool plainHost(std::string_view authority) {
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    // A missing bracket or an empty pair, "[]", is no address.
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : host.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    // What follows the bracket may only be a port: "[::1]:8080" leaves ":8080", and "[::1]" leaves
    // nothing.
    host = host.substr(close + 1);
    if (host.empty()) return true;
    if (host.front() != ':') return false;
    host = host.substr(1);
    return !host.empty() && host.find_first_not_of("0123456789") == std::string_view::npos;
  }
  const std::size_t colon = host.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    host = host.substr(0, colon);
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  }
  return true;
}

}  // namespace

UrlCheck UrlPolicy::check(std::string_view url, std::string_view storeWebPrefix) {
  if (url.empty()) return refuse("empty address");
  if (url.size() > kMaxLength) return refuse("address longer than " + std::to_string(kMaxLength) + " characters");
  // Read as unsigned, bytes from 0x80 up stay above 0x7e instead of turning negative.
  for (unsigned char c : url) {
    if (c < 0x21 || c > 0x7e) return refuse("address holds a space, a control character or a non-ASCII byte");
  }
  static constexpr std::string_view kUnsafe = "\"'`$;|&<>\\";
  if (const std::size_t bad = url.find_first_of(kUnsafe); bad != std::string_view::npos) {
    return refuse(std::string("address holds the character '") + url[bad] + "'");
  }

  if (startsWithNoCase(url, "market://")) {
    const std::string_view rest = url.substr(9);
    bool known = false;
    for (std::string_view page : {"details?", "search?", "dev?", "developer?"}) {
      // The page name must match in exact case and have something after it: "details?id=x" passes,
      // "details?" alone does not.
      known = known || (rest.size() > page.size() && rest.substr(0, page.size()) == page);
    }
    if (!known) return refuse("unknown store link");
    if (storeWebPrefix.empty()) return refuse("no store web address is configured");
    // The prefix comes from our own settings, but it is held to the same rule as any address (and, given no
    // prefix of its own, cannot be another store link).
    UrlCheck web = check(std::string(storeWebPrefix) + std::string(rest), {});
    if (!web.allowed) return refuse("store web address is not usable: " + web.reason);
    return web;
  }

  std::size_t schemeEnd = 0;
  if (startsWithNoCase(url, "https://")) {
    schemeEnd = 8;
  } else if (startsWithNoCase(url, "http://")) {
    schemeEnd = 7;
  } else {
    const std::size_t colon = url.find(':');
    return refuse(colon == std::string_view::npos ? "address has no scheme"
                                                  : "scheme '" + std::string(url.substr(0, colon)) + "' is not allowed");
  }
  const std::string_view afterScheme = url.substr(schemeEnd);
  const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
  // plainHost would refuse '@' too; testing it first gives the more exact reason.
  if (authority.find('@') != std::string_view::npos) return refuse("address names a user before the host");
  if (!plainHost(authority)) return refuse("address has no plain host name");
  return {true, std::string(url), {}};
}

}  // namespace pd
