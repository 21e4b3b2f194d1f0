#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

namespace pd::net {

namespace {
// The names the library goes by: the usual soname, an unversioned one (as an app bundles it), and the
// GnuTLS build some systems carry instead; all three share the one interface.
constexpr std::initializer_list<const char*> kNames = {"libcurl.so.4", "libcurl.so", "libcurl-gnutls.so.4"};

// Resolves every function from an opened library; the name of the first one missing otherwise.
const char* resolve(void* handle, CurlLibrary& lib) {
#define PD_CURL_RESOLVE(name)                                                              \
  lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, "curl_" #name));           \
  if (!lib.name) return "curl_" #name;
  PD_CURL_FUNCTIONS(PD_CURL_RESOLVE)
#undef PD_CURL_RESOLVE
  return nullptr;
}
}  // namespace

Result<CurlLibrary> CurlLibrary::open(std::initializer_list<const char*> names) {
  std::string why = "no library name to try";
  for (const char* name : names) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* reason = dlerror();
      why = reason ? reason : std::string(name) + " cannot be opened";
      continue;
    }
    CurlLibrary lib;
    if (const char* missing = resolve(handle, lib)) {
      why = std::string(name) + " has no " + missing;
      dlclose(handle);
      continue;
    }
    // Kept open for the rest of the run: transfers and their handles live until the process ends.
    return lib;
  }
  return Error{"libcurl could not be loaded: " + why};
}

const Result<CurlLibrary>& CurlLibrary::shared() {
  static const Result<CurlLibrary> lib = [] {
    Result<CurlLibrary> opened = open(kNames);
    if (opened && opened->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      return Result<CurlLibrary>(Error{"libcurl could not be initialised"});
    return opened;
  }();
  return lib;
}

}  // namespace pd::net
