#pragma once
#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace pd {

/// Reads the values of a store file: through the game's own connection, or on its own without writing
/// anything (a profile the game may not write).
class PrefsFileReader {
 public:
  using Values = std::unordered_map<std::string, PrefsStore::Value>;

  /// Reads every row of the prefs table (none when there is no table yet) into `out`; returns SQLite's code.
  static int readValues(sqlite3* db, Values& out);
  /// Opens `file` read-only and reads its values, or says why it cannot. A store in write-ahead-log mode
  /// whose folder cannot be written is read as it stands on disk.
  static std::optional<Values> readOnly(const std::filesystem::path& file, std::string& error);
  /// Every row that still reads from a damaged store file, without writing to it: the scan steps over the
  /// rows of a bad page and reads on. Empty when nothing reads.
  static Values salvage(const std::filesystem::path& file);
};

}  // namespace pd
