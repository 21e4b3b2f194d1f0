#pragma once
#include "engine/core/Result.h"

#include <optional>
#include <string>

namespace pd {

/// A shared library opened while the game runs, for a feature few runs use (downloads): linking it instead
/// would load it, and all it depends on, at every start. An opened library stays loaded until the process
/// ends, since what came from it (functions, handles, threads) may outlive any owner.
class SharedLibrary {
 public:
  /// Whether the library's symbols may serve libraries opened after it (as a linked library's do).
  enum class Scope { Local, Global };

  /// Opens `name` (a file name the system's loader searches for, or a path) with every symbol bound now.
  static Result<SharedLibrary> open(const std::string& name, Scope scope = Scope::Local);
  /// The library when the process has it loaded already (linked, or opened before); never loads it.
  static std::optional<SharedLibrary> ifLoaded(const std::string& name);
  /// Whether a library the process has loaded with its symbols shared (as linked ones are) defines `symbol`.
  /// Cheaper than `ifLoaded`, which looks for the file.
  static bool processHas(const char* symbol);

  /// The address of `symbol`, or null when the library has none.
  void* find(const char* symbol) const;
  const std::string& name() const { return name_; }

 private:
  SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  void* handle_;
  std::string name_;
};

}  // namespace pd
