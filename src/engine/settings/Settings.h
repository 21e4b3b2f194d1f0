#pragma once
#include "engine/core/Json.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pd {

/// One problem found while loading or changing settings: where it came from, which key, and why.
struct SettingsError {
  std::string source;  ///< "defaults", the user file's path, or "--set"
  std::string path;    ///< dotted key path; empty when the whole document is at fault
  std::string reason;
  /// The error as one log line: "source: path: reason".
  std::string text() const;
};

/// The game's options: shipped defaults, overridden by the player's file, overridden by `--set` strings.
///
/// The defaults are the schema. An override of a key the defaults do not have, or of another JSON type
/// (an integer is accepted where the default is a number with a fraction), is refused with an error naming
/// the key; a `null` default accepts any value. Lists are replaced as a whole and their elements are checked
/// against the default list's first element. Paths are dotted (`graphics.width`); a list element is named
/// by its index (`ads.order.0`), so keys that contain dots cannot be reached.
class Settings {
 public:
  /// Largest settings document read, in bytes.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  /// Deepest nesting of objects and lists accepted in a document.
  static constexpr int kMaxDepth = 32;

  /// What loading produced: usable settings (defaults at least, when they parsed) and every problem met.
  struct Loaded;

  static constexpr JsonLimits kLimits{kMaxBytes, kMaxDepth};

  /// Parses one JSON document under the size and depth limits; the error text says what is wrong.
  static Result<nlohmann::json> parseDocument(std::string_view bytes);

  /// Builds settings from the defaults text, the player's file text (if any) and `--set key.path=value`
  /// strings. Pure: reads no file, writes no log. A user file that does not parse is ignored as a whole;
  /// a single bad key in it is skipped and reported while the rest applies.
  static Loaded parse(std::string_view defaults, std::optional<std::string_view> user,
                      std::span<const std::string> sets, std::string_view userSource = "user settings");

  /// Reads both files and applies `sets`; a missing user file is normal and not an error.
  static Loaded load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                     std::span<const std::string> sets);

  /// The settings the running game uses; the app installs the loaded ones at start.
  static Settings& instance();

  /// Empty settings: every key reads as its fallback until loaded ones are assigned.
  Settings();
  Settings(const Settings& other);
  Settings(Settings&& other) noexcept;
  Settings& operator=(const Settings& other);
  Settings& operator=(Settings&& other) noexcept;
  ~Settings();

  /// An integer by dotted path, or `fallback` when absent or not an integer that fits.
  int getInt(std::string_view path, int fallback = 0) const;
  /// A number by dotted path (integers convert), or `fallback`.
  float getFloat(std::string_view path, float fallback = 0.0f) const;
  /// A boolean by dotted path, or `fallback`.
  bool getBool(std::string_view path, bool fallback = false) const;
  /// A text by dotted path, or `fallback`.
  std::string getString(std::string_view path, std::string fallback = "") const;
  /// A copy of the subtree at the dotted path (the whole tree for ""), or null.
  nlohmann::json getJson(std::string_view path) const;
  /// A copy of the subtree at the dotted path, or `fallback`.
  nlohmann::json getJson(std::string_view path, const nlohmann::json& fallback) const;
  /// Whether the dotted path names a value.
  bool has(std::string_view path) const;

  /// Applies one `key.path=value` string for this run only; the value is JSON, or plain text for a text key.
  std::optional<SettingsError> applySet(std::string_view assignment);
  /// Changes a value in the player's layer (kept by `saveUser`); `--set` values still win while running.
  std::optional<SettingsError> setUser(std::string_view path, const nlohmann::json& value);
  /// Writes the player's layer (only what differs from the shipped defaults) to `file`, atomically.
  std::optional<SettingsError> saveUser(const std::filesystem::path& file) const;

  /// The effective tree: defaults with the player's and the command line's values merged in.
  const nlohmann::json& tree() const;

 private:
  // The four trees live out of line, so only the files that read JSON compile the JSON library.
  struct Layers;

  static Loaded build(Result<nlohmann::json> defaults, std::optional<Result<nlohmann::json>> user,
                      std::span<const std::string> sets, const std::string& userSource);
  void rebuild();
  const nlohmann::json* find(std::string_view path) const;

  std::unique_ptr<Layers> layers_;
};

struct Settings::Loaded {
  Settings settings;                  ///< what the game should use, even when `errors` is not empty
  std::vector<SettingsError> errors;  ///< every problem, in the order met
  /// True when nothing at all went wrong.
  bool ok() const { return errors.empty(); }
};

}  // namespace pd
