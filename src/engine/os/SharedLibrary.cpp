#include "engine/os/SharedLibrary.h"

#include <dlfcn.h>

namespace pd {

Result<SharedLibrary> SharedLibrary::open(const std::string& name) {
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    return Error{reason ? reason : name + ": cannot be opened"};
  }
  return SharedLibrary(handle, name);
}

void* SharedLibrary::find(const char* symbol) const { return dlsym(handle_, symbol); }

}  // namespace pd
