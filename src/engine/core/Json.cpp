#include "engine/core/Json.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cstdint>
#include <fstream>
#include <system_error>

namespace pd {

namespace {

Error tooDeep(int maxDepth) { return {"nesting deeper than " + std::to_string(maxDepth) + " levels"}; }

// Builds the document from the fast reader's tree into `out`; false when containers nest `maxDepth` deep.
// A repeated key keeps its last value, as the checked reader does.
bool build(simdjson::dom::element e, nlohmann::json& out, int depth, int maxDepth) {
  using Type = simdjson::dom::element_type;
  switch (e.type()) {
    case Type::ARRAY: {
      if (depth >= maxDepth) return false;
      simdjson::dom::array items;
      if (e.get_array().get(items) != simdjson::SUCCESS) return false;
      out = nlohmann::json::array();
      auto& array = out.get_ref<nlohmann::json::array_t&>();
      array.reserve(items.size());
      for (simdjson::dom::element item : items)
        if (!build(item, array.emplace_back(), depth + 1, maxDepth)) return false;
      return true;
    }
    case Type::OBJECT: {
      if (depth >= maxDepth) return false;
      simdjson::dom::object members;
      if (e.get_object().get(members) != simdjson::SUCCESS) return false;
      out = nlohmann::json::object();
      auto& object = out.get_ref<nlohmann::json::object_t&>();
      for (simdjson::dom::key_value_pair member : members)
        if (!build(member.value, object[std::string(member.key)], depth + 1, maxDepth)) return false;
      return true;
    }
    case Type::STRING:
      out = std::string(e.get_string().value_unsafe());
      return true;
    case Type::INT64: {
      // Whole numbers without a sign are unsigned, as the checked reader stores them.
      const std::int64_t v = e.get_int64().value_unsafe();
      if (v >= 0) out = static_cast<std::uint64_t>(v);
      else out = v;
      return true;
    }
    case Type::UINT64:
      out = e.get_uint64().value_unsafe();
      return true;
    case Type::DOUBLE:
      out = e.get_double().value_unsafe();
      return true;
    case Type::BOOL:
      out = e.get_bool().value_unsafe();
      return true;
    case Type::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return true;
}

// The careful reader: slower, but it names the line and column of a fault and accepts the few documents the
// fast one refuses (a byte-order mark, integers past 64 bits).
Result<nlohmann::json> parseChecked(std::string_view text, int maxDepth) {
  // The callback sees each container as it opens, at the depth of its parent; refusing it there keeps a
  // hostile document from building a deep tree.
  bool deep = false;
  auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      deep = true;
    return !deep;
  };
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(text.begin(), text.end(), guard, true, false);
  } catch (const nlohmann::json::exception& e) {
    if (deep) return tooDeep(maxDepth);
    return Error{e.what()};
  }
  if (deep || value.is_discarded()) return tooDeep(maxDepth);
  return value;
}

}  // namespace

Result<nlohmann::json> parseJsonLimited(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes)
    return Error{"document of " + std::to_string(text.size()) + " bytes is over the limit of " +
                 std::to_string(limits.maxBytes)};
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    return Error{"a NUL byte at offset " + std::to_string(nul) + "; JSON text holds none"};
  // Well-formed documents (every shipped scene) go through the fast reader; anything it refuses is read again
  // by the careful one, which gives the error the player sees.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) {
    nlohmann::json value;
    if (build(root, value, 0, limits.maxDepth)) return value;
    return tooDeep(limits.maxDepth);
  }
  return parseChecked(text, limits.maxDepth);
}

Result<std::string> readFileLimited(const std::filesystem::path& path, std::size_t maxBytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (!std::filesystem::exists(path, ec)) return Error{"no such file", true};
    return Error{"cannot read the file"};
  }
  if (size > maxBytes)
    return Error{"the file is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes)};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return Error{"cannot read the file"};
  return bytes;
}

Result<nlohmann::json> loadJsonFile(const std::filesystem::path& path, JsonLimits limits) {
  Result<std::string> bytes = readFileLimited(path, limits.maxBytes);
  if (!bytes) return bytes.failure();
  return parseJsonLimited(*bytes, limits);
}

}  // namespace pd
