#pragma once
#include <string>

namespace pd {

/// One problem in a scene file: the file, where in it (a JSON pointer) and why.
struct SceneError {
  std::string file;
  std::string pointer;
  std::string reason;
  std::string describe() const { return file + ":" + (pointer.empty() ? "/" : pointer) + ": " + reason; }
};

}  // namespace pd
