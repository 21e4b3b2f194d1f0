// The development promotion service: answers the game's two cross-promotion requests from a folder of sample
// data and serves the pictures, so a local run shows working promotions.
//
//   paradrop-promo-server [--port 8765] [--host 127.0.0.1] [--data tools/promo-server/sample]
//   paradrop --set crosspromoHelper.Api=http://127.0.0.1:8765
//
// GET /inapp/<package>   the maker's other apps: [{"Package", "HeaderImage", "icon"}, ...]
// GET /scrapee/<package> one of them for the splash, a different one on each request:
//                        {"pakagenname", "header", "icon", "name", "bit"}
// GET /images/<file>     a picture of the data folder's images/
// The asking game's own package is never promoted to it.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct App {
  std::string package, name, icon, header;
};

bool plainName(const std::string& s, bool allowDash) {
  if (s.empty() || s.size() > 255 || s[0] == '.') return false;
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_' || c == '.' || (allowDash && c == '-'))) return false;
  return true;
}

std::vector<App> loadApps(const fs::path& file) {
  std::ifstream in(file);
  json doc = json::parse(in, nullptr, false);
  std::vector<App> apps;
  if (!doc.is_object() || !doc["apps"].is_array()) return apps;
  for (const json& a : doc["apps"])
    apps.push_back({a.value("package", ""), a.value("name", ""), a.value("icon", ""), a.value("header", "")});
  return apps;
}

// Picture addresses on the host the game used to reach us.
std::string imageBase(const httplib::Request& req, const std::string& fallbackHost) {
  std::string host = req.get_header_value("Host");
  if (host.empty() || host.find_first_of("/\\@ ") != std::string::npos) host = fallbackHost;
  return "http://" + host + "/images/";
}

std::vector<const App*> others(const std::vector<App>& apps, const std::string& asking) {
  std::vector<const App*> out;
  for (const App& a : apps)
    if (a.package != asking) out.push_back(&a);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", data = "tools/promo-server/sample";
  int port = 8765;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--port") port = std::stoi(value);
    else if (flag == "--host") host = value;
    else if (flag == "--data") data = value;
    else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  const fs::path folder(data);
  const std::vector<App> apps = loadApps(folder / "apps.json");
  if (apps.empty()) {
    std::fprintf(stderr, "no apps in %s\n", (folder / "apps.json").c_str());
    return 1;
  }
  const std::string self = host + ":" + std::to_string(port);
  std::atomic<size_t> splashTurn{0};

  httplib::Server server;
  server.Get(R"(/inapp/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string asking = req.matches[1];
    if (!plainName(asking, false)) return void(res.status = 400);
    const std::string base = imageBase(req, self);
    json list = json::array();
    for (const App* a : others(apps, asking))
      list.push_back({{"Package", a->package}, {"HeaderImage", base + a->header}, {"icon", base + a->icon}});
    res.set_content(list.dump(), "application/json");
  });
  server.Get(R"(/scrapee/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string asking = req.matches[1];
    if (!plainName(asking, false)) return void(res.status = 400);
    auto pool = others(apps, asking);
    if (pool.empty()) return void(res.status = 404);
    const App& a = *pool[splashTurn++ % pool.size()];
    const std::string base = imageBase(req, self);
    json splash = {{"pakagenname", a.package}, {"header", base + a.header}, {"icon", base + a.icon}, {"name", a.name}, {"bit", 1}};
    res.set_content(splash.dump(), "application/json");
  });
  server.Get(R"(/images/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (!plainName(name, true)) return void(res.status = 404);
    std::ifstream in(folder / "images" / name, std::ios::binary);
    if (!in) return void(res.status = 404);
    std::string body{std::istreambuf_iterator<char>(in), {}};
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    res.set_content(body, png ? "image/png" : "image/jpeg");
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::printf("%d %s %s\n", res.status, req.method.c_str(), req.path.c_str());
    std::fflush(stdout);
  });
  std::printf("promotion service for %zu apps on http://%s\n", apps.size(), self.c_str());
  std::fflush(stdout);
  if (!server.listen(host, port)) {
    std::fprintf(stderr, "cannot listen on %s\n", self.c_str());
    return 1;
  }
  return 0;
}
