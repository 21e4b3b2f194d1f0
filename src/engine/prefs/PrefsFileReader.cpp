#include "engine/prefs/PrefsFileReader.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fstream>
#include <limits>

namespace pd {
namespace {

const char* kTypeInt = "int";
const char* kTypeFloat = "float";
const char* kTypeText = "text";

// A file name as a SQLite URI path: everything but plain characters percent-encoded.
std::string uriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Whether the file has the game's table; returns SQLite's code.
int findTable(sqlite3* db, bool& hasTable) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                              &select, nullptr);
  hasTable = false;
  if (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
    hasTable = sqlite3_column_int(select, 0) != 0;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(select);
  return rc;
}

// Adds the row `select` stands on (key, type, value in its first three columns) to `loaded`; false when its
// type and value do not go together, and nothing is added.
bool addRow(sqlite3_stmt* select, PrefsFileReader::Values& loaded) {
  const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
  const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
  const std::string type = typeText ? typeText : "";
  const int storage = sqlite3_column_type(select, 2);
  if (type == kTypeInt && storage == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(select, 2);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    loaded.emplace(std::move(key), static_cast<int>(v));
  } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
  } else if (type == kTypeFloat && storage == SQLITE_NULL) {
    loaded.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());  // SQLite keeps NaN as NULL
  } else if (type == kTypeText && storage == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    loaded.emplace(std::move(key), std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
  } else {
    return false;
  }
  return true;
}

// Reads a damaged table twice: straight through until it fails (the rows of a page whose cells can still be
// walked come back), then in row order stepping over what fails: after a failure the scan starts again past
// the last row read, a gap that doubles while the restarts keep failing (the pages after a bad one read).
// Rows that read but make no sense are counted in `unreadable`.
void scanAroundDamage(sqlite3* db, PrefsFileReader::Values& loaded, int& unreadable) {
  bool hasTable = false;
  if (findTable(db, hasTable) != SQLITE_OK || !hasTable) return;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW)
      if (!addRow(select, loaded)) ++unreadable;
  }
  sqlite3_finalize(select);
  select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value, rowid FROM prefs WHERE rowid > ?1 ORDER BY rowid", -1,
                         &select, nullptr) != SQLITE_OK)
    return;
  sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
  sqlite3_int64 gap = 1;
  for (int restarts = 0; restarts < 64; ++restarts) {
    sqlite3_reset(select);
    sqlite3_bind_int64(select, 1, after);
    bool moved = false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const sqlite3_int64 rowid = sqlite3_column_int64(select, 3);
      if (rowid <= after) break;  // a damaged page can point backwards; never go round in a circle
      after = rowid;
      moved = true;
      addRow(select, loaded);  // the straight scan has counted what does not read
    }
    if (rc == SQLITE_DONE) break;
    if (!moved && gap > std::numeric_limits<sqlite3_int64>::max() / 2) break;  // past every row there can be
    gap = moved ? 1 : gap * 2;
    if (after > std::numeric_limits<sqlite3_int64>::max() - gap) break;
    after += gap;
  }
  sqlite3_finalize(select);
}

}  // namespace

int PrefsFileReader::readValues(sqlite3* db, Values& loaded) {
  bool hasTable = false;
  int rc = findTable(db, hasTable);
  if (rc != SQLITE_OK || !hasTable) return rc;
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    if (addRow(select, loaded)) continue;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    pd::log::warn("prefs: ignoring key '{}' with unreadable type '{}'", key ? key : "", type ? type : "");
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

namespace {

// Read-only first; a write-ahead-log store needs its shared-memory file for that, which a folder the game
// cannot write may not let it make, so then the file is read as it stands (immutable).
constexpr const char* kReadModes[] = {"?mode=ro", "?immutable=1"};

// Opens `file` without writing in one of kReadModes; returns SQLite's code, its message in `error`.
int openWithout(const std::filesystem::path& file, const char* mode, sqlite3*& db, std::string& error) {
  const int rc = sqlite3_open_v2((uriPath(file) + mode).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 1000);
  else error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return rc;
}

}  // namespace

std::optional<PrefsFileReader::Values> PrefsFileReader::readOnly(const std::filesystem::path& file,
                                                                 std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no store file to read";
    return std::nullopt;
  }
  for (const char* mode : kReadModes) {
    sqlite3* db = nullptr;
    Values values;
    int rc = openWithout(file, mode, db, error);
    if (rc == SQLITE_OK) {
      rc = readValues(db, values);
      if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    }
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) return values;
  }
  return std::nullopt;
}

namespace {

// The page size a store file's header gives (bytes 16-17, big-endian; 1 means 65536), 0 when it gives none.
std::uintmax_t headerPageSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[18] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  const unsigned size = unsigned(header[16]) << 8 | header[17];
  if (size == 1) return 65536;
  return size >= 512 && size <= 32768 && (size & (size - 1)) == 0 ? size : 0;
}

// A copy of `file` cut to whole pages, when it ends partway through one: SQLite fills the missing end of a
// page with zeros, and the rows there would read as values the player never saved. Empty when the file
// ends on a page boundary (or the copy cannot be made, and the file is read as it is).
std::filesystem::path wholePagesCopy(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  const std::uintmax_t page = headerPageSize(file);
  if (ec || page == 0 || size % page == 0) return {};
  std::filesystem::path copy = file;
  copy += ".whole-pages";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::resize_file(copy, size - size % page, ec);
  if (ec) {
    std::filesystem::remove(copy, ec);
    return {};
  }
  return copy;
}

}  // namespace

PrefsFileReader::Values PrefsFileReader::salvage(const std::filesystem::path& file) {
  Values best;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return best;
  const std::filesystem::path cut = wholePagesCopy(file);
  const std::filesystem::path& source = cut.empty() ? file : cut;
  int unreadable = 0;
  for (const char* mode : kReadModes) {
    sqlite3* db = nullptr;
    std::string error;
    Values values;
    int skipped = 0;
    if (openWithout(source, mode, db, error) == SQLITE_OK) {
      // Lets a file shorter than its header says (a store cut off) open at all, on the pages it has.
      sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
      scanAroundDamage(db, values, skipped);
    }
    sqlite3_close_v2(db);
    if (values.size() > best.size()) {
      best = std::move(values);
      unreadable = skipped;
    }
  }
  if (!cut.empty()) {
    for (const char* suffix : {"", "-shm", "-wal"}) std::filesystem::remove(cut.string() + suffix, ec);
  }
  if (unreadable > 0)
    pd::log::warn("prefs: {} damaged row{} could not be recovered", unreadable, unreadable == 1 ? "" : "s");
  return best;
}

}  // namespace pd
