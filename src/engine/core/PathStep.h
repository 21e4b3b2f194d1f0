#pragma once
#include <string_view>

namespace pd {

/// Takes the first step off a path of object names separated by '/': "a/b/c" gives "a" and leaves "b/c".
/// Empty steps ("a//b", a trailing '/') come out empty.
inline std::string_view takePathStep(std::string_view& path) {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return head;
}

}  // namespace pd
