#include "engine/net/CurlLibrary.h"

#include "engine/os/SharedLibrary.h"

#include <string>

namespace pd::net {

namespace {
// The names the library goes by: the usual soname, an unversioned one (as an app bundles it), and the
// GnuTLS build some systems carry instead; all three share the one interface.
constexpr std::initializer_list<const char*> kNames = {"libcurl.so.4", "libcurl.so", "libcurl-gnutls.so.4"};

// Resolves every function from an opened library; the name of the first one missing otherwise.
const char* resolve(const SharedLibrary& from, CurlLibrary& lib) {
#define PD_CURL_RESOLVE(name)                                                     \
  lib.name = reinterpret_cast<decltype(lib.name)>(from.find("curl_" #name));      \
  if (!lib.name) return "curl_" #name;
  PD_CURL_FUNCTIONS(PD_CURL_RESOLVE)
#undef PD_CURL_RESOLVE
  return nullptr;
}
}  // namespace

Result<CurlLibrary> CurlLibrary::open(std::initializer_list<const char*> names) {
  std::string why = "no library name to try";
  for (const char* name : names) {
    Result<SharedLibrary> opened = SharedLibrary::open(name);
    if (!opened) {
      why = opened.error();
      continue;
    }
    CurlLibrary lib;
    if (const char* missing = resolve(*opened, lib)) {
      why = std::string(name) + " has no " + missing;
      continue;
    }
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
