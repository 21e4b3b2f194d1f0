#include "engine/prefs/WalCheckpointer.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace pd {

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::run() {
  sqlite3* db = nullptr;
  bool failing = false;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return wanted_ || stop_; });
      if (stop_) break;
      wanted_ = false;
    }
    // Commits that land during a pass leave its tail uncopied, and the log only starts over once it is
    // copied to the end; a few quick passes usually get there.
    bool ok = false;
    for (int pass = 0; pass < 3; ++pass) {
      bool caughtUp = false;
      ok = checkpoint(db, caughtUp);
      if (!ok || caughtUp) break;
    }
    if (!ok && !failing) pd::log::warn("prefs: could not fold the write-ahead log into {}", file_.string());
    failing = !ok;
    if (ok) completed_.fetch_add(1);
  }
  if (db) sqlite3_close_v2(db);
}

bool WalCheckpointer::checkpoint(sqlite3*& db, bool& caughtUp) {
  if (!db) {
    // Its own connection, used only by this thread; the frame thread's connection is never shared.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
      return false;
    }
    sqlite3_busy_timeout(db, 1000);
    sqlite3_wal_hook(db, nullptr, nullptr);
    // A connection learns that the file is in WAL mode only when it first reads it; until then a
    // checkpoint does nothing at all.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
      return false;
    }
  }
  // Passive: copies what it can without ever making the game's own commits wait.
  int logged = 0;
  int copied = 0;
  const bool ok = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK;
  caughtUp = ok && copied >= logged;
  return ok && logged >= 0;  // -1: not in WAL mode after all
}

}  // namespace pd
