#pragma once
#include "kits/ads/AdService.h"

#include <cstdint>

namespace pd {

/// How many times an SDK was initialised in the live session (a new session starts at 0).
class SessionCounter {
 public:
  /// Counts one call.
  void add() {
    sync();
    ++count_;
  }
  /// Calls counted in the live session.
  int count() {
    sync();
    return count_;
  }

 private:
  void sync() {
    if (session_ != AdService::session()) {
      session_ = AdService::session();
      count_ = 0;
    }
  }
  uint64_t session_ = 0;
  int count_ = 0;
};

}  // namespace pd
