#include "game/monetization/CrossPromoReader.h"

#include "engine/core/Json.h"
#include "engine/net/WebLimits.h"

#include <nlohmann/json.hpp>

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
Result<Rootobj> readApps(const json& list) {
  if (!list.is_array()) return Error{"the app list is not an array"};
  Rootobj root;
  for (const json& item : list) {
    if (!item.is_object()) return Error{"an app of the list is not an object"};
    inappmodel app;
    take(item, "Package", app.Package);
    take(item, "HeaderImage", app.HeaderImage);
    take(item, "icon", app.icon);
    root.apps.push_back(std::move(app));
  }
  return root;
}

Result<json> parse(std::string_view text, int depth = kMaxDepth, size_t bytes = WebLimits::kJsonBytes) {
  return parseJsonLimited(text, {bytes, depth});
}
}  // namespace

Result<Rootobj> CrossPromoReader::readAppList(std::string_view body) {
  Result<json> doc = parse(body, kListDepth);
  if (!doc) return doc.failure();
  return readApps(*doc);
}

Result<Rootobj> CrossPromoReader::readRootobj(std::string_view text) {
  Result<json> doc = parse(text, kMaxDepth, WebLimits::kJsonBytes + kWrapBytes);
  if (!doc) return doc.failure();
  if (!doc->is_object()) return Error{"not an object"};
  auto it = doc->find("apps");
  if (it == doc->end()) return Rootobj{};
  return readApps(*it);
}

Result<AdModel> CrossPromoReader::readAdModel(std::string_view body) {
  Result<json> doc = parse(body);
  if (!doc) return doc.failure();
  if (!doc->is_object()) return Error{"the splash app is not an object"};
  AdModel model;
  const json& o = *doc;
  take(o, "pakagenname", model.pakagenname);
  take(o, "header", model.header);
  take(o, "icon", model.icon);
  take(o, "name", model.name);
  take(o, "bit", model.bit);
  return model;
}

}  // namespace pd
