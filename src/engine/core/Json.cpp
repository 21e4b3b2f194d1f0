#include "engine/core/Json.h"

#include <fstream>

namespace pd {

JsonResult parseJsonLimited(std::string_view text, int maxDepth, size_t maxBytes) {
  JsonResult r;
  if (text.size() > maxBytes) {
    r.error = "document of " + std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(maxBytes);
    return r;
  }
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
