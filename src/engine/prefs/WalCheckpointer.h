#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace pd {

/// Copies a store's write-ahead log back into its database on a thread of its own, so that the frame that
/// happens to fill the log does not wait for the copy and its disk syncs.
class WalCheckpointer {
 public:
  /// Starts the thread for the database `file` (already in WAL mode).
  explicit WalCheckpointer(std::filesystem::path file);
  /// Stops the thread after any copy in progress.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// Asks for a copy soon; safe from any thread, cheap, and requests made during a copy merge into one.
  void request();
  /// How many copies have finished (for tests and diagnostics).
  std::uint64_t completed() const { return completed_.load(); }

 private:
  void run();
  bool checkpoint(sqlite3*& db, bool& caughtUp);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stop_ = false;
  std::atomic<std::uint64_t> completed_{0};
  std::thread thread_;
};

}  // namespace pd
