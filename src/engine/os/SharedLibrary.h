#pragma once
#include "engine/core/Result.h"

#include <string>

namespace pd {

/// A shared library opened while the game runs, for a feature few runs use (downloads): linking it instead
/// would load it, and all it depends on, at every start. An opened library stays loaded until the process
/// ends, since what came from it (functions, handles, threads) may outlive any owner.
class SharedLibrary {
 public:
  /// Opens `name` (a file name the system's loader searches for, or a path) with every symbol bound now.
  static Result<SharedLibrary> open(const std::string& name);

  /// The address of `symbol`, or null when the library has none.
  void* find(const char* symbol) const;
  const std::string& name() const { return name_; }

 private:
  SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  void* handle_;
  std::string name_;
};

}  // namespace pd
