#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace pd {

class WalCheckpointer;
class StoreLockWatcher;

/// How a store is opened: normally for reading and writing, or only to read (a profile the game may not
/// write). `lockWait` is how long opening waits for another program holding the store's lock.
struct PrefsOpenOptions {
  bool readOnly = false;
  int lockWaitMs = 3000;
};

/// How opening the store went. A store that is not `persistent` still works, in memory, for this run.
struct PrefsOpenResult {
  bool persistent = false;               ///< values written now will be there next run
  bool waiting = false;                  ///< another program holds the store: retried in the background
  bool readOnly = false;                 ///< the saved values were read, but nothing will be written
  std::string error;                     ///< why the store could not be used; empty on success
  std::filesystem::path movedAside;      ///< where a damaged store was put before a fresh one was made
  std::size_t recovered = 0;             ///< values that still read from the damaged store, kept in the fresh one
  /// True when the store on disk is in use.
  explicit operator bool() const { return persistent; }
};

/// The game's saved key-value store: typed ints, floats and texts that survive restarts.
///
/// Every value is held in memory, so reads never touch the disk. Writes are gathered during a frame and
/// `commitFrame` writes them in one transaction at the end of it, so a crash or a kill loses at most the
/// frame in progress and never leaves half a frame on disk. Asking for a key as another type than it was
/// written with (GetInt on a text) returns the default, as if the key were absent; writing a key with
/// another type replaces it.
class PrefsStore {
 public:
  /// A stored value: int, float or text.
  using Value = std::variant<int, float, std::string>;

  /// An empty store in memory until `open` succeeds.
  PrefsStore();
  /// Commits what is pending and closes the file.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Opens (or creates) the store in `dir`; a damaged one is moved aside and replaced by a fresh one.
  /// This store becomes the one `instance()` returns, also when it runs from memory: while another program
  /// holds the store's lock (opening is retried in the background, and once it opens the session's changes
  /// are written), or read-only when the store cannot be written (its saved values are shown, changes kept
  /// in memory only).
  [[nodiscard]] PrefsOpenResult open(const std::filesystem::path& dir, PrefsOpenOptions options = {});
  /// Commits what is pending and closes the file; the values stay readable in memory.
  void close();
  /// Writes this frame's changes in one transaction; false when the disk refused them (they are retried).
  bool commitFrame();

  /// The saved int under `key`, or `def` when absent or of another type.
  int GetInt(const std::string& key, int def = 0) const;
  /// The saved float under `key`, or `def` when absent or of another type.
  float GetFloat(const std::string& key, float def = 0.0f) const;
  /// The saved text under `key`, or `def` when absent or of another type.
  std::string GetString(const std::string& key, std::string def = "") const;
  /// Saves an int under `key` (on disk at the end of the frame).
  void SetInt(const std::string& key, int value);
  /// Saves a float under `key`.
  void SetFloat(const std::string& key, float value);
  /// Saves a text under `key`.
  void SetString(const std::string& key, std::string value);
  /// Whether anything is saved under `key`, of any type.
  bool HasKey(const std::string& key) const;
  /// Forgets `key`.
  void DeleteKey(const std::string& key);
  /// Forgets every key.
  void DeleteAll();

  /// The value under `key` with its type, if any (for tools and the driver).
  std::optional<Value> get(const std::string& key) const;
  /// Whether the store writes to disk.
  bool persistent() const { return db_ != nullptr; }
  /// Whether the saved values were read from a store that will not be written.
  bool readOnly() const { return readOnly_; }
  /// What the player should be told when progress is not being saved; empty while it is.
  std::string notice() const;
  /// Whether writes are waiting for `commitFrame`.
  bool hasPending() const { return deleteAll_ || !pending_.empty(); }
  /// The database file, once opened.
  const std::filesystem::path& file() const { return file_; }

  /// The store of the running game: the one last opened, or a memory-only store (with a warning) when none is.
  static PrefsStore& instance();
  /// Deletes the store's files in `dir` to start a fresh profile; no store may have them open.
  static std::error_code removeFiles(const std::filesystem::path& dir);
  /// Write-ahead-log pages after which the log is folded back into the database, off the frame thread.
  static constexpr int kCheckpointPages = 256;
  /// Log pages after which the frame thread folds the log itself, when the background copy keeps falling behind.
  static constexpr int kForcedCheckpointPages = 1000;
  /// How many times the log has been folded back since the store was opened.
  std::uint64_t checkpoints() const;
  /// The database file name inside the store's folder.
  static constexpr const char* kFileName = "prefs.db";

 private:
  enum class Attempt { Ok, Damaged, Locked, Failed };
  Attempt tryOpen(const std::filesystem::path& file, std::string& error, int lockWaitMs);
  void openReadOnly(const std::filesystem::path& file, PrefsOpenResult& result);
  void recoverInto(PrefsOpenResult& result);
  void openAfterWaiting();
  void closeDb();
  void set(const std::string& key, Value value);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;  // only in write-ahead-log mode
  std::unique_ptr<StoreLockWatcher> lockWatcher_;  // only while another program holds the store
  std::filesystem::path waitingFile_;
  bool readOnly_ = false;
  std::filesystem::path file_;
  std::unordered_map<std::string, Value> values_;
  std::unordered_map<std::string, std::optional<Value>> pending_;  // nullopt: delete the key
  bool deleteAll_ = false;
  bool commitFailing_ = false;
};

}  // namespace pd
