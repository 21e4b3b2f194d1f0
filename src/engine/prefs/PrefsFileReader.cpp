#include "engine/prefs/PrefsFileReader.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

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

}  // namespace

int PrefsFileReader::readValues(sqlite3* db, Values& loaded) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                              &select, nullptr);
  bool hasTable = false;
  if (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
    hasTable = sqlite3_column_int(select, 0) != 0;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(select);
  select = nullptr;
  if (rc != SQLITE_OK || !hasTable) return rc;
  rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    const std::string type = typeText ? typeText : "";
    const int storage = sqlite3_column_type(select, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(select, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        loaded.emplace(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
      continue;
    } else if (type == kTypeFloat && storage == SQLITE_NULL) {
      loaded.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());  // SQLite keeps NaN as NULL
      continue;
    } else if (type == kTypeText && storage == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      loaded.emplace(std::move(key), std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
      continue;
    }
    pd::log::warn("prefs: ignoring key '{}' with unreadable type '{}'", key, type);
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<PrefsFileReader::Values> PrefsFileReader::readOnly(const std::filesystem::path& file,
                                                                 std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no store file to read";
    return std::nullopt;
  }
  // Read-only first; a write-ahead-log store needs its shared-memory file for that, which a folder the game
  // cannot write may not let it make, so then the file is read as it stands (immutable).
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((uriPath(file) + mode).c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Values values;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 1000);
      rc = readValues(db, values);
    }
    if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) return values;
  }
  return std::nullopt;
}

}  // namespace pd
