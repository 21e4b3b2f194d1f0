#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFileReader.h"
#include "engine/prefs/StoreLockWatcher.h"
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <system_error>

namespace pd {
namespace {

PrefsStore* g_current = nullptr;  // the open store `instance()` hands out
bool g_warnedFallback = false;

const char* kTypeInt = "int";
const char* kTypeFloat = "float";
const char* kTypeText = "text";

// Runs one statement that returns no rows we need.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a pragma and returns the text of its first row ("" when none).
std::string pragmaText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::string out;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (const auto* text = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(text);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return out;
}

// Codes that mean the file itself is bad, as opposed to a disk, permission or locking problem that moving
// the file aside would not mend (and would lose a good store over).
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // our fixed statements only fail this way against a foreign table layout
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
      return true;
    default:
      return false;
  }
}

// Another program (a second copy of the game) holds the store: waiting mends it, moving the file would not.
bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// The steps of opening the store. Each returns SQLite's code.

// Checks the whole file; `damage` says what is wrong when the check ran and found a fault.
int checkIntegrity(sqlite3* db, std::string& damage) {
  int rc = SQLITE_OK;
  const std::string check = pragmaText(db, "PRAGMA integrity_check", rc);
  if (rc != SQLITE_OK || check == "ok") return rc;
  // The report can run to many lines; the first few say enough for one log line.
  std::string summary = check.substr(0, 200);
  for (char& c : summary) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  damage = "integrity check failed: " + summary + (check.size() > summary.size() ? "..." : "");
  return rc;
}

// A write-ahead log where the filesystem allows one (`wal` says so), else a rollback journal with full syncs;
// `step` names what failed.
int setUpJournal(sqlite3* db, bool& wal, const char*& step) {
  int rc = SQLITE_OK;
  const std::string mode = pragmaText(db, "PRAGMA journal_mode=WAL", rc);
  step = "journal mode";
  if (rc != SQLITE_OK) return rc;
  wal = mode == "wal";
  if (wal) {
    rc = exec(db, "PRAGMA synchronous=NORMAL");
  } else {
    // Filesystems without shared memory cannot do WAL; a rollback journal with full syncs is as safe.
    pd::log::warn("prefs: write-ahead log unavailable (mode '{}'); using a rollback journal", mode);
    rc = exec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=FULL");
  }
  step = "sync mode";
  if (rc != SQLITE_OK) return rc;
  exec(db, "PRAGMA journal_size_limit=1048576");
  return SQLITE_OK;
}

// SQLite opens a store it may read but not write (no room for its shared-memory file, a read-only folder)
// without complaint, and every commit would fail: a write that is rolled back finds out now.
int probeWrite(sqlite3* db) {
  int rc = SQLITE_OK;
  const std::string version = pragmaText(db, "PRAGMA user_version", rc);
  if (rc == SQLITE_OK) rc = exec(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    rc = exec(db, ("PRAGMA user_version = " + std::to_string(std::atoi(version.c_str()))).c_str());
    exec(db, "ROLLBACK");
  }
  return rc;
}

int prepareStatements(sqlite3* db, sqlite3_stmt*& upsert, sqlite3_stmt*& erase) {
  int rc = sqlite3_prepare_v2(db,
                              "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              -1, &upsert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
  return rc;
}

// How long the frame thread waits for the store's lock when it commits: briefly, and retried next frame.
constexpr int kFrameLockWaitMs = 20;

std::string utcStamp() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02u%02uT%02d%02d%02dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()));
  return buf;
}

// Moves the database and its journal files to a free timestamped name next to it; returns the new name.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error) {
  const std::string stamp = utcStamp();
  std::filesystem::path target;
  std::error_code ec;
  for (int n = 0;; ++n) {
    std::string name = file.stem().string() + "-damaged-" + stamp + (n ? "-" + std::to_string(n) : "") +
                       file.extension().string();
    target = file.parent_path() / name;
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = "cannot move the damaged store aside: " + ec.message();
    return {};
  }
  // A journal left beside a fresh file would be replayed into it; keep it with the damaged copy instead.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path side = file;
    side += suffix;
    if (std::filesystem::exists(side, ec)) {
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      std::filesystem::rename(side, sideTarget, ec);
      if (ec) std::filesystem::remove(side, ec);
    }
  }
  return target;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  close();
  if (g_current == this) g_current = nullptr;
}

PrefsStore& PrefsStore::instance() {
  if (g_current) return *g_current;
  static PrefsStore fallback;
  if (!g_warnedFallback) {
    g_warnedFallback = true;
    pd::log::warn("prefs: no store is open; saved values are kept in memory only and will be lost at exit");
  }
  return fallback;
}

std::error_code PrefsStore::removeFiles(const std::filesystem::path& dir) {
  std::error_code first;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    std::filesystem::remove(dir / (std::string(kFileName) + suffix), ec);
    if (ec && !first) first = ec;
  }
  return first;
}

PrefsOpenResult PrefsStore::open(const std::filesystem::path& dir, PrefsOpenOptions options) {
  close();
  PrefsOpenResult result;
  const std::filesystem::path file = dir / kFileName;
  if (options.readOnly) {
    openReadOnly(file, result);
    return result;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    result.error = "cannot create " + dir.string() + ": " + ec.message();
    pd::log::error("prefs: {}; saved values are kept in memory only", result.error);
    return result;
  }
  std::string error;
  Attempt attempt = tryOpen(file, error, options.lockWaitMs);
  if (attempt == Attempt::Damaged) {
    std::string moveError;
    result.movedAside = moveAside(file, moveError);
    if (result.movedAside.empty()) {
      result.error = error + "; " + moveError;
      pd::log::error("prefs: store {} is damaged ({}) and {}; saved values are kept in memory only",
                     file.string(), error, moveError);
      return result;
    }
    pd::log::error("prefs: store {} was damaged ({}); moved it to {} and started a fresh store", file.string(),
                   error, result.movedAside.string());
    attempt = tryOpen(file, error, options.lockWaitMs);
    if (attempt == Attempt::Ok) recoverInto(result);
  }
  if (attempt == Attempt::Locked) {
    // Another copy of the game holds the store: run from memory, keep every change, and open it as soon as
    // the lock is free, writing this session's changes then.
    result.error = error;
    result.waiting = true;
    waitingFile_ = file;
    lockWatcher_ = std::make_unique<StoreLockWatcher>(file);
    g_current = this;
    g_warnedFallback = false;
    pd::log::warn("prefs: store {} is locked by another program ({}); running from memory until it opens",
                  file.string(), error);
    return result;
  }
  if (attempt != Attempt::Ok) {
    // Most often a profile the game may not write: the saved progress is still shown.
    pd::log::warn("prefs: cannot open store {} for writing: {}", file.string(), error);
    openReadOnly(file, result);
    if (result.error.empty()) result.error = error;
    return result;
  }
  file_ = file;
  g_current = this;
  g_warnedFallback = false;
  result.persistent = true;
  pd::log::info("prefs: opened {} ({} keys)", file.string(), values_.size());
  return result;
}

void PrefsStore::recoverInto(PrefsOpenResult& result) {
  // The damaged copy stays as it was found; whatever rows still read from it go into the fresh store, so a
  // fault in one page (or in the key index) costs the player only what that page held.
  PrefsFileReader::Values rows = PrefsFileReader::salvage(result.movedAside);
  result.recovered = rows.size();
  for (auto& [key, value] : rows) set(key, std::move(value));
  if (!commitFrame()) pd::log::warn("prefs: the recovered values are kept in memory until a later commit");
  pd::log::warn("prefs: recovered {} saved value{} from the damaged store", result.recovered,
                result.recovered == 1 ? "" : "s");
}

void PrefsStore::openReadOnly(const std::filesystem::path& file, PrefsOpenResult& result) {
  std::string error;
  std::optional<PrefsFileReader::Values> values = PrefsFileReader::readOnly(file, error);
  g_current = this;
  g_warnedFallback = false;
  if (!values) {
    result.error = error;
    pd::log::error("prefs: cannot read store {}: {}; saved values are kept in memory only", file.string(), error);
    return;
  }
  values_ = std::move(*values);
  pending_.clear();
  deleteAll_ = false;
  readOnly_ = true;
  result.readOnly = true;
  pd::log::warn("prefs: store {} opened read-only ({} keys); this session's changes will not be saved",
                file.string(), values_.size());
}

PrefsStore::Attempt PrefsStore::tryOpen(const std::filesystem::path& file, std::string& error, int lockWaitMs) {
  closeDb();
  auto fail = [&](int rc, const std::string& what) {
    error = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    closeDb();
    if (isLock(rc)) return Attempt::Locked;
    return isDamage(rc) ? Attempt::Damaged : Attempt::Failed;
  };

  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  // A second copy of the game started together with this one may hold the lock for a moment: opening
  // waits for it (commits later wait only briefly, as they run on the frame thread).
  sqlite3_busy_timeout(db_, lockWaitMs);

  std::string damage;
  rc = checkIntegrity(db_, damage);
  if (rc != SQLITE_OK) return fail(rc, "integrity check");
  if (!damage.empty()) {
    error = damage;
    closeDb();
    return Attempt::Damaged;
  }
  // Everything up to here only reads, so a damaged file is moved aside exactly as it was found.
  PrefsFileReader::Values loaded;
  rc = PrefsFileReader::readValues(db_, loaded);
  if (rc != SQLITE_OK) return fail(rc, "read");

  bool wal = false;
  const char* step = "";
  rc = setUpJournal(db_, wal, step);
  if (rc != SQLITE_OK) return fail(rc, step);
  rc = exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
  if (rc != SQLITE_OK) return fail(rc, "create table");
  rc = probeWrite(db_);
  if (rc != SQLITE_OK) return fail(rc, "write");
  rc = prepareStatements(db_, upsert_, erase_);
  if (rc != SQLITE_OK) return fail(rc, "prepare");

  if (wal) {
    // Our hook replaces SQLite's own checkpoint-on-commit, which would copy and sync on the frame thread.
    checkpointer_ = std::make_unique<WalCheckpointer>(file);
    sqlite3_wal_hook(db_, &PrefsStore::onWalCommit, this);
  }
  sqlite3_busy_timeout(db_, kFrameLockWaitMs);
  values_ = std::move(loaded);
  pending_.clear();
  deleteAll_ = false;
  commitFailing_ = false;
  return Attempt::Ok;
}

void PrefsStore::close() {
  if (lockWatcher_) openAfterWaiting();  // one last try, so a lock freed late still saves the session
  lockWatcher_.reset();
  if (db_) {
    commitFrame();
    closeDb();
  }
  waitingFile_.clear();
  readOnly_ = false;
  if (g_current == this) g_current = nullptr;
}

int PrefsStore::onWalCommit(void* self, sqlite3* db, const char*, int pages) {
  auto* store = static_cast<PrefsStore*>(self);
  if (pages >= kForcedCheckpointPages) {
    // Commits so close together that the background copy never catches up with the log's end: fold it here,
    // as SQLite itself would have, rather than let the log grow without bound.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= kCheckpointPages && store->checkpointer_) {
    store->checkpointer_->request();
  }
  return SQLITE_OK;
}

std::uint64_t PrefsStore::checkpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }

void PrefsStore::closeDb() {
  checkpointer_.reset();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PrefsStore::openAfterWaiting() {
  // Opening reads the store afresh; the session's changes then go over what it holds, and are written.
  auto session = std::move(pending_);
  const bool sessionDeleteAll = deleteAll_;
  auto memory = std::move(values_);
  std::string error;
  const Attempt attempt = tryOpen(waitingFile_, error, kFrameLockWaitMs);
  if (attempt != Attempt::Ok) {
    values_ = std::move(memory);
    pending_ = std::move(session);
    deleteAll_ = sessionDeleteAll;
    if (attempt == Attempt::Locked) {
      lockWatcher_ = std::make_unique<StoreLockWatcher>(waitingFile_);  // taken again meanwhile
      return;
    }
    pd::log::error("prefs: store {} is free but cannot be opened: {}; saved values are kept in memory only",
                   waitingFile_.string(), error);
    lockWatcher_.reset();
    return;
  }
  if (sessionDeleteAll) values_.clear();
  for (const auto& [key, value] : session) {
    if (value) values_.insert_or_assign(key, *value);
    else values_.erase(key);
  }
  pending_ = std::move(session);
  deleteAll_ = sessionDeleteAll;
  file_ = waitingFile_;
  lockWatcher_.reset();
  pd::log::info("prefs: opened {} once it was free ({} keys); this session's changes are saved", file_.string(),
                values_.size());
}

bool PrefsStore::commitFrame() {
  if (lockWatcher_ && lockWatcher_->free()) openAfterWaiting();
  if (lockWatcher_) return !hasPending();  // kept until the store opens
  if (!hasPending()) return true;
  if (!db_) {
    // Memory only: the values are already in place and nothing will ever be written.
    pending_.clear();
    deleteAll_ = false;
    return true;
  }

  int rc = exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && deleteAll_) rc = exec(db_, "DELETE FROM prefs");
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* stmt = it->second ? upsert_ : erase_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto& value = it->second) {
      if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_text(stmt, 2, kTypeInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, kTypeFloat, -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, *f);
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, kTypeText, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");

  if (rc != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    if (!commitFailing_) {
      pd::log::error("prefs: could not save this frame's changes ({}); retrying every frame", message);
    }
    commitFailing_ = true;
    return false;
  }
  if (commitFailing_) pd::log::info("prefs: saving works again");
  commitFailing_ = false;
  pending_.clear();
  deleteAll_ = false;
  return true;
}

std::string PrefsStore::notice() const {
  if (db_) return commitFailing_ ? "Progress is not being saved right now: the save file is busy" : "";
  if (lockWatcher_) return "Progress is not being saved yet: the save file is in use by another program";
  if (readOnly_) return "Saved progress is read-only: what you do now will not be saved";
  return "Progress is not being saved: the save file cannot be opened";
}

std::optional<PrefsStore::Value> PrefsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefsStore::GetString(const std::string& key, std::string def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void PrefsStore::set(const std::string& key, Value value) {
  values_.insert_or_assign(key, value);
  pending_.insert_or_assign(key, std::move(value));
}

void PrefsStore::SetInt(const std::string& key, int value) { set(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { set(key, value); }
void PrefsStore::SetString(const std::string& key, std::string value) { set(key, std::move(value)); }

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  pending_.insert_or_assign(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  deleteAll_ = true;
}

}  // namespace pd
