#include "engine/core/Json.h"

#include <simdjson.h>

#include <cstdint>
#include <fstream>

namespace pd {

namespace {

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
JsonResult parseChecked(std::string_view text, int maxDepth) {
  JsonResult r;
  bool tooDeep = false;
  auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      tooDeep = true;
    return !tooDeep;
  };
  try {
    r.value = nlohmann::json::parse(text.begin(), text.end(), guard, true, false);
  } catch (const nlohmann::json::exception& e) {
    r.error = tooDeep ? "nesting deeper than " + std::to_string(maxDepth) + " levels" : e.what();
    return r;
  }
  if (tooDeep || r.value.is_discarded()) r.error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
  return r;
}

}  // namespace

JsonResult parseJsonLimited(std::string_view text, int maxDepth, size_t maxBytes) {
  JsonResult r;
  if (text.size() > maxBytes) {
    r.error = "document of " + std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(maxBytes);
    return r;
  }
  // Well-formed documents (every shipped scene) go through the fast reader; anything it refuses is read again
  // by the careful one, which gives the error the player sees.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) {
    if (build(root, r.value, 0, maxDepth)) return r;
    r.value = nullptr;
    r.error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
    return r;
  }
  return parseChecked(text, maxDepth);
}

FileResult readFileLimited(const std::string& path, size_t maxBytes) {
  FileResult r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot open " + path;
    return r;
  }
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) {
    r.error = "cannot read " + path;
    return r;
  }
  if (size_t(size) > maxBytes) {
    r.error = path + " is " + std::to_string(size_t(size)) + " bytes, over the limit of " + std::to_string(maxBytes);
    return r;
  }
  in.seekg(0);
  r.bytes.resize(size_t(size));
  in.read(r.bytes.data(), size);
  if (!in) r.error = "cannot read " + path;
  return r;
}

}  // namespace pd
