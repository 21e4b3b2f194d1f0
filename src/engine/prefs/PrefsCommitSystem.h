#pragma once
#include "engine/core/System.h"

namespace pd {

class PrefsStore;

/// Commits the store's writes at the very end of every frame, and once more when the engine shuts down.
class PrefsCommitSystem final : public System {
 public:
  /// Commits `store`; without one, whatever store `PrefsStore::instance()` is at the time.
  explicit PrefsCommitSystem(PrefsStore* store = nullptr) : store_(store) {}
  ~PrefsCommitSystem() override;
  PrefsCommitSystem(const PrefsCommitSystem&) = delete;
  PrefsCommitSystem& operator=(const PrefsCommitSystem&) = delete;

  /// After every other system's end of frame.
  int order() const override { return 1'000'000; }
  /// Writes this frame's changes in one transaction.
  void endFrame() override;

 private:
  PrefsStore* store_;
};

}  // namespace pd
