#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace pd {

/// Waits on a thread of its own for another program to let go of a store it has locked, so the game runs
/// from memory meanwhile without its frames ever waiting on the lock.
class StoreLockWatcher {
 public:
  /// How often the thread tries the lock again.
  static constexpr int kRetryMs = 250;

  /// Starts watching the database `file`.
  explicit StoreLockWatcher(std::filesystem::path file);
  /// Stops the thread.
  ~StoreLockWatcher();
  StoreLockWatcher(const StoreLockWatcher&) = delete;
  StoreLockWatcher& operator=(const StoreLockWatcher&) = delete;

  /// True once the store could be read and written again (then the thread has ended).
  bool free() const { return free_.load(); }

 private:
  void run();

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> free_{false};
  std::thread thread_;
};

}  // namespace pd
