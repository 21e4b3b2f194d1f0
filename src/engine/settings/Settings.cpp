/*
 * Builds the effective settings from three JSON layers: defaults, then the player's values, then
 * --set assignments, each overriding the one before. The defaults double as the schema, so a value
 * enters the upper layers only after its key and type have been checked against them. Both parse()
 * and load() end in build(), which collects errors rather than stopping at the first bad key.
 * Getters read only the merged tree, so any change to a layer has to be followed by rebuild().
 */
#include "engine/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

namespace pd {
namespace {

using nlohmann::json;

// The JSON types as far as the type check tells them apart; signed and unsigned integers count as
// one.
enum class Kind { Null, Bool, Int, Float, Text, Object, List };

Kind kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::boolean: return Kind::Bool;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return Kind::Int;
    case json::value_t::number_float: return Kind::Float;
    case json::value_t::string: return Kind::Text;
    case json::value_t::object: return Kind::Object;
    case json::value_t::array: return Kind::List;
    default: return Kind::Null;
  }
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Int: return "an integer";
    case Kind::Float: return "a number";
    case Kind::Text: return "a text";
    case Kind::Object: return "a section";
    case Kind::List: return "a list";
  }
  return "?";
}

std::string join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Checks `value` against the default `schema` and returns the part of it that may be applied; every refused
// key is added to `errors`. A section keeps its valid keys; a list is all or nothing.
std::optional<json> accept(const json& schema, const json& value, const std::string& path, const std::string& source,
                           std::vector<SettingsError>& errors) {
  const Kind want = kindOf(schema);
  const Kind got = kindOf(value);
  // A null default sets no type, so any value passes unchecked.
  if (want == Kind::Null) return value;
  // An integer may stand in for a float but not the reverse: 2 is accepted where the default is
  // 1.5, while 2.0 is refused where the default is 2.
  if (want != got && !(want == Kind::Float && got == Kind::Int)) {
    errors.push_back({source, path, std::string("expected ") + kindName(want) + ", got " + kindName(got)});
    return std::nullopt;
  }
  if (want == Kind::Object) {
    json out = json::object();
    for (const auto& [key, sub] : value.items()) {
      const std::string subPath = join(path, key);
      auto it = schema.find(key);
      if (it == schema.end()) {
        errors.push_back({source, subPath, "unknown key"});
        continue;
      }
      // A refused key is just left out, and the section around it is still returned, possibly
      // empty.
      if (auto ok = accept(*it, sub, subPath, source, errors)) out[key] = std::move(*ok);
    }
    return out;
  }
  // The first default element is the pattern for all elements of the new list; an empty default
  // list offers no pattern, so its replacement passes as it is.
  if (want == Kind::List && !schema.empty()) {
    const std::size_t before = errors.size();
    json out = json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (auto ok = accept(schema.front(), value[i], join(path, std::to_string(i)), source, errors)) {
        out.push_back(std::move(*ok));
      }
    }
    // Comparing error counts also catches a bad key deep inside an element that is a section, for
    // which accept() still returns a value.
    if (errors.size() != before) return std::nullopt;
    return out;
  }
  return value;
}

// Merges `over` into `base`: sections merge key by key, anything else replaces.
void mergeInto(json& base, const json& over) {
  // Lists are replaced whole, never joined. Merging {"a":{"y":3}} into {"a":{"x":1,"y":2}} changes
  // y and keeps x.
  if (!base.is_object() || !over.is_object()) {
    base = over;
    return;
  }
  for (const auto& [key, sub] : over.items()) {
    auto it = base.find(key);
    if (it == base.end()) {
      base[key] = sub;
    } else {
      mergeInto(*it, sub);
    }
  }
}

// The parts are views into `path`, so its text must outlive them. An empty path has no parts and
// stands for the root, while "a..b" gives an empty middle part, which schemaAt() refuses.
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Walks the defaults by section keys only and returns the schema node at `path`, or an error reason.
std::variant<const json*, std::string> schemaAt(const json& defaults, std::string_view path) {
  const json* node = &defaults;
  std::string walked;
  for (std::string_view part : splitPath(path)) {
    if (part.empty()) return std::string("empty key in path");
    // Lists count as non-sections here, so a single element cannot be assigned by path although
    // find() can read one; a list has to be set as a whole.
    if (!node->is_object()) return "'" + walked + "' is not a section";
    auto it = node->find(part);
    if (it == node->end()) return std::string("unknown key");
    node = &*it;
    walked = join(walked, part);
  }
  return node;
}

// Wraps `value` in sections so that it sits at `path` in a tree.
json nestAt(std::string_view path, json value) {
  auto parts = splitPath(path);
  // Works from the last key outwards: 3 at "a.b" becomes {"b":3} and then {"a":{"b":3}}. An empty
  // path returns the value unwrapped.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    json wrap = json::object();
    wrap[std::string(*it)] = std::move(value);
    value = std::move(wrap);
  }
  return value;
}

// Keeps in `user` only what differs from `defaults`, so a saved file does not freeze the shipped values.
json differences(const json& defaults, const json& user) {
  if (!defaults.is_object() || !user.is_object()) return user;
  json out = json::object();
  for (const auto& [key, sub] : user.items()) {
    auto it = defaults.find(key);
    if (it == defaults.end()) {
      out[key] = sub;
    } else if (*it != sub) {
      json d = differences(*it, sub);
      // A user section that repeats only some of the defaults differs from the full section as a
      // tree, yet has nothing of its own to save. The recursion then returns an empty object,
      // which is dropped.
      if (!(d.is_object() && d.empty())) out[key] = std::move(d);
    }
  }
  return out;
}

}  // namespace

// The user and --set layers stay apart so that saveUser() can write the player's choices without
// the command line's. The effective tree is derived from the other three and is overwritten by
// each rebuild().
struct Settings::Layers {
  json defaults = json::object();
  json user = json::object();
  json sets = json::object();
  json effective = json::object();
};

Settings::Settings() : layers_(std::make_unique<Layers>()) {}
Settings::Settings(const Settings& other) : layers_(std::make_unique<Layers>(*other.layers_)) {}
// A moved-from Settings stays usable (empty), like the value members it replaces.
Settings::Settings(Settings&& other) noexcept : layers_(std::exchange(other.layers_, std::make_unique<Layers>())) {}
Settings& Settings::operator=(const Settings& other) {
  // Copies the trees rather than the pointer, so the two objects never share a layer.
  if (this != &other) *layers_ = *other.layers_;
  return *this;
}
Settings& Settings::operator=(Settings&& other) noexcept {
  // Swapping leaves both objects with layers; the other methods dereference layers_ without a null
  // check.
  std::swap(layers_, other.layers_);
  return *this;
}
Settings::~Settings() = default;

const json& Settings::tree() const { return layers_->effective; }

// Reads as "source: path: reason", without the path when the error concerns the whole document.
std::string SettingsError::text() const {
  std::string out = source;
  if (!path.empty()) out += ": " + path;
  return out + ": " + reason;
}

Result<json> Settings::parseDocument(std::string_view bytes) { return parseJsonLimited(bytes, kLimits); }

Settings::Loaded Settings::parse(std::string_view defaults, std::optional<std::string_view> user,
                                 std::span<const std::string> sets, std::string_view userSource) {
  // Empty means that there is no user document, which is no error; a document that fails to parse
  // is held as a failed Result and reported by build().
  std::optional<Result<json>> userDoc;
  if (user) userDoc = parseDocument(*user);
  return build(parseDocument(defaults), std::move(userDoc), sets, std::string(userSource));
}

Settings::Loaded Settings::load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                                std::span<const std::string> sets) {
  Result<json> defaults = loadJsonFile(defaultsFile, kLimits);
  // build() names the source of these errors just "defaults", so the file's path is put into the
  // message here.
  if (!defaults) defaults = Error{defaultsFile.string() + ": " + defaults.error()};
  std::optional<Result<json>> user = loadJsonFile(userFile, kLimits);
  if (user->missing()) user.reset();  // the player has changed nothing yet
  return build(std::move(defaults), std::move(user), sets, userFile.string());
}

Settings::Loaded Settings::build(Result<json> defaults, std::optional<Result<json>> user,
                                 std::span<const std::string> sets, const std::string& userSource) {
  Loaded out;
  if (!defaults) {
    out.errors.push_back({"defaults", "", defaults.error()});
  } else if (!defaults->is_object()) {
    out.errors.push_back({"defaults", "", "the document is not a JSON object"});
  } else {
    out.settings.layers_->defaults = std::move(defaults).value();
  }

  if (!out.errors.empty()) {
    // Without a schema every user key would read as unknown; one clear error says more.
    if (user || !sets.empty()) out.errors.push_back({"defaults", "", "user settings and --set values are not applied"});
    // The settings returned here hold empty layers, so getters give their fallbacks.
    return out;
  }
  // An unusable user document costs only the user layer: the defaults and the --set values still
  // apply.
  if (user) {
    if (!*user) {
      out.errors.push_back({userSource, "", user->error() + "; the whole file is ignored"});
    } else if (!(*user)->is_object()) {
      out.errors.push_back({userSource, "", "the document is not a JSON object; the whole file is ignored"});
    } else if (auto ok = accept(out.settings.layers_->defaults, **user, "", userSource, out.errors)) {
      // Refused keys are already listed in out.errors; the valid ones around them are kept.
      out.settings.layers_->user = std::move(*ok);
    }
  }

  // Needed even though applySet() rebuilds, because that happens only for an assignment that
  // succeeds; with none, the user layer would not show.
  out.settings.rebuild();
  // Assignments apply in order, so the last one for a path wins.
  for (const std::string& s : sets) {
    if (auto err = out.settings.applySet(s)) out.errors.push_back(std::move(*err));
  }
  return out;
}

Settings& Settings::instance() {
  // Starts out empty, so getters return their fallbacks until loaded settings are assigned to it.
  static Settings settings;
  return settings;
}

// The result points into the effective tree, so it must not be kept across a rebuild(), which
// replaces that tree. Unlike schemaAt(), this walk also steps into lists by index, as in
// "items.0.name".
const json* Settings::find(std::string_view path) const {
  const json* node = &layers_->effective;
  for (std::string_view part : splitPath(path)) {
    if (node->is_object()) {
      auto it = node->find(part);
      if (it == node->end()) return nullptr;
      node = &*it;
    } else if (node->is_array()) {
      std::size_t index = 0;
      // Only plain digits count as an index, and at most nine of them, so std::stoul below can
      // neither throw nor overflow.
      if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string_view::npos) {
        return nullptr;
      }
      index = std::stoul(std::string(part));
      if (index >= node->size()) return nullptr;
      node = &(*node)[index];
    } else {
      return nullptr;
    }
  }
  return node;
}

int Settings::getInt(std::string_view path, int fallback) const {
  const json* v = find(path);
  if (!v) return fallback;
  // Unsigned values go first because is_number_integer() is true for them as well. A value outside
  // int, such as 3000000000, gives the fallback instead of wrapping, and so does any float, even
  // 3.0.
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
  }
  if (v->is_number_integer()) {
    const auto i = v->get<std::int64_t>();
    return (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) ? static_cast<int>(i)
                                                                                          : fallback;
  }
  return fallback;
}

float Settings::getFloat(std::string_view path, float fallback) const {
  const json* v = find(path);
  // Integers are converted too, matching accept(), which lets an integer stand where the default
  // is a float.
  return (v && v->is_number()) ? v->get<float>() : fallback;
}

bool Settings::getBool(std::string_view path, bool fallback) const {
  const json* v = find(path);
  return (v && v->is_boolean()) ? v->get<bool>() : fallback;
}

std::string Settings::getString(std::string_view path, std::string fallback) const {
  const json* v = find(path);
  return (v && v->is_string()) ? v->get<std::string>() : fallback;
}

json Settings::getJson(std::string_view path) const { return getJson(path, nullptr); }

json Settings::getJson(std::string_view path, const json& fallback) const {
  const json* v = find(path);
  // Returns a copy, which stays valid after a later rebuild().
  return v ? *v : fallback;
}

bool Settings::has(std::string_view path) const { return find(path) != nullptr; }

std::optional<SettingsError> Settings::applySet(std::string_view assignment) {
  // Only the first '=' splits, so "a.b=x=y" assigns "x=y" to a.b.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    return SettingsError{"--set", std::string(assignment.substr(0, eq)), "expected key.path=value"};
  }
  const std::string_view path = assignment.substr(0, eq);
  const std::string_view text = assignment.substr(eq + 1);
  auto schema = schemaAt(layers_->defaults, path);
  if (auto* reason = std::get_if<std::string>(&schema)) return SettingsError{"--set", std::string(path), *reason};
  const json& node = *std::get<const json*>(schema);

  json value;
  // The schema decides how the text is read: 42 stays the text "42" for a text key and is parsed
  // as a number elsewhere. A leading quote selects JSON parsing, which allows escapes.
  if (node.is_string() && (text.empty() || text.front() != '"')) {
    // Text keys take the rest of the string as it is, so `--set app.productName=Paradrop Beta` needs no quotes.
    value = std::string(text);
  } else {
    Result<json> parsed = parseDocument(text);
    if (!parsed) return SettingsError{"--set", std::string(path), "not a valid value: " + parsed.error()};
    value = std::move(parsed).value();
  }

  std::vector<SettingsError> errors;
  auto ok = accept(node, value, std::string(path), "--set", errors);
  // Stricter than a user file: one bad key inside an assigned section refuses the whole
  // assignment, and no layer changes. Past this point `ok` holds a value, since accept() returns
  // nothing only after adding an error.
  if (!errors.empty()) return errors.front();
  mergeInto(layers_->sets, nestAt(path, std::move(*ok)));
  rebuild();
  return std::nullopt;
}

std::optional<SettingsError> Settings::setUser(std::string_view path, const json& value) {
  auto schema = schemaAt(layers_->defaults, path);
  if (auto* reason = std::get_if<std::string>(&schema)) return SettingsError{"user", std::string(path), *reason};
  std::vector<SettingsError> errors;
  auto ok = accept(*std::get<const json*>(schema), value, std::string(path), "user", errors);
  if (!errors.empty()) return errors.front();
  // At the root the value replaces the whole user layer, so keys missing from it go back to their
  // defaults; merging would keep them. At a deeper path, keys of a section that the value does not
  // mention keep their user values.
  if (path.empty()) {
    layers_->user = std::move(*ok);
  } else {
    mergeInto(layers_->user, nestAt(path, std::move(*ok)));
  }
  rebuild();
  return std::nullopt;
}

std::optional<SettingsError> Settings::saveUser(const std::filesystem::path& file) const {
  const std::string source = file.string();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return SettingsError{source, "", "cannot create the folder: " + ec.message()};
  // Written next to the target and renamed over it, so a crash leaves either the old file or the new one.
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(std::random_device{}());  // two games saving at once never share one
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Only the user layer is written, so --set values last for this run alone.
    out << differences(layers_->defaults, layers_->user).dump(2) << '\n';
    out.flush();
    // Checked after the flush, so a write that fails late, as on a full disk, is noticed before
    // the old file is replaced.
    if (!out) {
      std::filesystem::remove(temp, ec);
      return SettingsError{source, "", "cannot write the file"};
    }
  }
  // The inner block has closed the stream by now, and the temporary file lies in the target's own
  // folder, so this is a rename within one directory.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return SettingsError{source, "", "cannot replace the file: " + ec.message()};
  }
  return std::nullopt;
}

void Settings::rebuild() {
  // Starts again from the defaults, so a key that has left an upper layer does not linger. With a
  // default of 5, a user value of 7 and a --set of 9 the result is 9, and without the --set it is
  // 7.
  layers_->effective = layers_->defaults;
  mergeInto(layers_->effective, layers_->user);
  mergeInto(layers_->effective, layers_->sets);
}

}  // namespace pd
