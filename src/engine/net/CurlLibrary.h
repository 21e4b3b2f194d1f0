#pragma once
#include "engine/core/Result.h"

#include <curl/curl.h>

#include <initializer_list>

namespace pd::net {

// Every libcurl function the web client calls.
#define PD_CURL_FUNCTIONS(X)                                                                                        \
  X(global_init) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(easy_strerror) X(multi_init)       \
  X(multi_setopt) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read) X(multi_poll)    \
  X(multi_wakeup) X(multi_cleanup)

/// libcurl, opened at the first download instead of linked. The library and the thirty-odd libraries it
/// brings (TLS, compression, name lookup) then cost a start-up nothing: most runs, and every level, never
/// download anything. Each member is the function of the same name without its `curl_` prefix.
struct CurlLibrary {
#define PD_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  PD_CURL_FUNCTIONS(PD_CURL_MEMBER)
#undef PD_CURL_MEMBER

  /// The system's libcurl, opened and initialised on the first call; later calls (from any thread) return
  /// the same result. A missing library or function is a failure that names it, never a crash.
  static const Result<CurlLibrary>& shared();
  /// Opens the first of `names` that loads and resolves every function; nothing is initialised.
  static Result<CurlLibrary> open(std::initializer_list<const char*> names);
};

}  // namespace pd::net
