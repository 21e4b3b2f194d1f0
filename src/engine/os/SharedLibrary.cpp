/*
 * Wraps the system loader; handles are never closed here, so addresses from find stay usable.
 */
#include "engine/os/SharedLibrary.h"

#include <dlfcn.h>

namespace pd {

Result<SharedLibrary> SharedLibrary::open(const std::string& name, Scope scope) {
  // RTLD_NOW makes an unresolved function fail here, not at its first call.
  void* handle = dlopen(name.c_str(), RTLD_NOW | (scope == Scope::Global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (!handle) {
    // Reading dlerror clears it, so the message is fetched once and kept.
    const char* reason = dlerror();
    return Error{reason ? reason : name + ": cannot be opened"};
  }
  return SharedLibrary(handle, name);
}

std::optional<SharedLibrary> SharedLibrary::ifLoaded(const std::string& name) {
  if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) return SharedLibrary(handle, name);
  return std::nullopt;
}

bool SharedLibrary::processHas(const char* symbol) { return dlsym(RTLD_DEFAULT, symbol) != nullptr; }

void* SharedLibrary::find(const char* symbol) const { return dlsym(handle_, symbol); }

}  // namespace pd
