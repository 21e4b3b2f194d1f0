/*
 * Polls a locked database on a background thread until its write lock can be taken, then sets an
 * atomic flag and ends.
 */
#include "engine/prefs/StoreLockWatcher.h"

#include <sqlite3.h>

#include <chrono>

namespace pd {
namespace {

// Whether the store can be read and its write lock taken now.
bool lockIsFree(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, 50);
    // A plain read can succeed while another program holds the write lock, so BEGIN IMMEDIATE asks
    // for that lock too, and the rollback gives it straight back.
    ok = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
  return ok;
}

}  // namespace

StoreLockWatcher::StoreLockWatcher(std::filesystem::path file) : file_(std::move(file)), thread_([this] { run(); }) {}

StoreLockWatcher::~StoreLockWatcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StoreLockWatcher::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The probe can block on the disk or the busy timeout, so it runs without the mutex and the
    // destructor can set stop_ meanwhile.
    lock.unlock();
    const bool isFree = lockIsFree(file_);
    lock.lock();
    if (isFree) {
      free_ = true;
      return;
    }
    wake_.wait_for(lock, std::chrono::milliseconds(kRetryMs), [this] { return stop_; });
  }
}

}  // namespace pd
