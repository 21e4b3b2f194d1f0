#include "game/monetization/CrossPromoReader.h"

#include "engine/core/Json.h"
#include "engine/net/WebLimits.h"

#include <climits>

namespace pd {

namespace {
constexpr int kMaxDepth = 32;
// The list used to be read inside {"apps": ...}: one level deeper and nine bytes longer than the body. The
// array is held to the same bounds, so it accepts exactly the bodies the wrapped form accepted.
constexpr int kListDepth = kMaxDepth - 1;
constexpr size_t kWrapBytes = 9;

void take(const json& o, const char* key, std::string& out) {
  if (auto it = o.find(key); it != o.end() && it->is_string()) out = it->get<std::string>();
}

void take(const json& o, const char* key, int& out) {
  if (auto it = o.find(key); it != o.end() && it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) out = int(v);
  }
}

// The array of apps, wherever it stands in the reply.
CrossPromoReader::Read<Rootobj> readApps(const json& list) {
  CrossPromoReader::Read<Rootobj> r;
  if (!list.is_array()) {
    r.error = "the app list is not an array";
    return r;
  }
  for (const json& item : list) {
    if (!item.is_object()) {
      r.error = "an app of the list is not an object";
      r.value.apps.clear();
      return r;
    }
    inappmodel app;
    take(item, "Package", app.Package);
    take(item, "HeaderImage", app.HeaderImage);
    take(item, "icon", app.icon);
    r.value.apps.push_back(std::move(app));
  }
  return r;
}

JsonResult parse(std::string_view text, int depth = kMaxDepth, size_t bytes = WebLimits::kJsonBytes) {
  // The JSON reader takes a NUL byte for the end of the text and would ignore whatever follows it; JSON text
  // never holds a raw NUL, so such a reply is refused whole.
  if (text.find('\0') != std::string_view::npos) return {{}, "a NUL byte in the reply"};
  return parseJsonLimited(text, depth, bytes);
}
}  // namespace

CrossPromoReader::Read<Rootobj> CrossPromoReader::readAppList(std::string_view body) {
  JsonResult doc = parse(body, kListDepth);
  if (!doc.ok()) return {{}, doc.error};
  return readApps(doc.value);
}

CrossPromoReader::Read<Rootobj> CrossPromoReader::readRootobj(std::string_view text) {
  JsonResult doc = parse(text, kMaxDepth, WebLimits::kJsonBytes + kWrapBytes);
  if (!doc.ok()) return {{}, doc.error};
  if (!doc.value.is_object()) return {{}, "not an object"};
  auto it = doc.value.find("apps");
  if (it == doc.value.end()) return {};
  return readApps(*it);
}

CrossPromoReader::Read<AdModel> CrossPromoReader::readAdModel(std::string_view body) {
  JsonResult doc = parse(body);
  if (!doc.ok()) return {{}, doc.error};
  if (!doc.value.is_object()) return {{}, "the splash app is not an object"};
  Read<AdModel> r;
  const json& o = doc.value;
  take(o, "pakagenname", r.value.pakagenname);
  take(o, "header", r.value.header);
  take(o, "icon", r.value.icon);
  take(o, "name", r.value.name);
  take(o, "bit", r.value.bit);
  return r;
}

}  // namespace pd
