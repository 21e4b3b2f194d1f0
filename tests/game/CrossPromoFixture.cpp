/*
 * Runs a local promotion service and a small menu scene, so that the promotion components can be
 * tested over real HTTP. The constructor registers the routes, starts the server and points the
 * global settings at it; each request then reads its answer from the shared replies under their
 * mutex, on a server thread. A test sets the replies, loads a menu and runs frames until a
 * picture, a counter or a log line shows that the answer has been handled.
 */
#include "game/CrossPromoFixture.h"

#include "engine/os/OS.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/monetization/crosspromoHelper.h"

#include <nlohmann/json.hpp>

#include <thread>

namespace pd::test {

// The helper keeps its list and counter in static state, so it is reset before anything loads. The
// handlers capture this and read replies, which is declared before server and is therefore
// destroyed after it.
CrossPromoTest::CrossPromoTest() {
  crosspromoHelper::reset();
  engine.addSystem(std::make_unique<UiSystem>());
  auto& s = server.server();
  s.Get("/inapp/com.paradrop.game", [this](const httplib::Request&, httplib::Response& res) {
    ++replies.listRequests;
    std::lock_guard lock(replies.mutex);
    res.status = replies.listStatus;
    res.set_content(replies.list, "application/json");
  });
  s.Get("/scrapee/com.paradrop.game", [this](const httplib::Request&, httplib::Response& res) {
    ++replies.splashRequests;
    std::lock_guard lock(replies.mutex);
    res.set_content(replies.splash, "application/json");
  });
  // Hostile endpoints that no table of bodies can express (before the catch-all, which would take them).
  s.Get("/img/huge", [](const httplib::Request&, httplib::Response& res) {
    // Sends 64 KiB blocks until 100 MiB have gone out, which is 1600 blocks, without holding the
    // whole body in memory. A failed write returns false and ends the reply early.
    res.set_chunked_content_provider("image/png", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= (100u << 20)) return sink.done(), true;
      std::string block(64u << 10, '\x89');
      return sink.write(block.data(), block.size());
    });
  });
  s.Get("/img/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
  s.Get("/img/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  s.Get(R"(/img/([\w.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string body;
    int delay = 0;
    {
      // The lock covers only the lookup and the copy of the body. Sleeping while holding it would
      // hold up every other reply that needs the mutex, and a slow picture could no longer arrive
      // after a later one.
      std::lock_guard lock(replies.mutex);
      auto it = replies.images.find(req.matches[1]);
      if (it == replies.images.end()) {
        res.status = 404;
        return;
      }
      body = it->second;
      if (auto d = replies.slow.find(req.matches[1]); d != replies.slow.end()) delay = d->second;
    }
    if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    res.set_content(body, "image/png");
  });
  server.start();
  useApi(server.base());
  OS::takeRecord();  // what earlier tests asked of the device
  log::clearCaptured();
}

CrossPromoTest::~CrossPromoTest() {
  Settings::instance() = Settings();
  crosspromoHelper::reset();
}

// Builds a small settings document and replaces the global settings with it. If it does not parse,
// the ASSERT returns before the move and the earlier settings stay.
void CrossPromoTest::useApi(const std::string& api, double transferTimeout) {
  nlohmann::json doc = {{"app", {{"packageIdentifier", "com.paradrop.game"}}},
                        {"pages", {{"appDetails", "https://store.example/details?id="}}},
                        {"crosspromoHelper", {{"Api", api}}},
                        {"net", {{"connectTimeout", 2.0}, {"transferTimeout", transferTimeout}}}};
  auto loaded = Settings::parse(doc.dump(), std::nullopt, {});
  ASSERT_TRUE(loaded.ok());
  Settings::instance() = std::move(loaded.settings);
}

namespace {
// A promotion object whose picture is a child button with a close control inside it.
nlohmann::json rotator(const std::string& name, const std::string& type) {
  // The targets are relative to the object holding the button: ".." leads from Button to the
  // promotion, and "../.." leads from Close to the same object. NAME and TYPE are filled in by
  // their first match, which is case-sensitive, so the "name" and "type" keys are not touched.
  std::string text = R"({"name": "NAME", "components": [
      {"type": "UiRect", "fields": {"size": [200, 200]}}, {"type": "TYPE", "fields": {"button": "./Button"}}],
    "children": [{"name": "Button", "components": [
        {"type": "UiRect", "fields": {"size": [200, 200]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "..", "op": "BannerClick"}]}}],
      "children": [{"name": "Close", "components": [
        {"type": "UiRect", "fields": {"size": [40, 40]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "../..", "op": "close"}]}}]}]}]})";
  text.replace(text.find("NAME"), 4, name);
  text.replace(text.find("TYPE"), 4, type);
  return nlohmann::json::parse(text);
}

const char* kSplash = R"({"name": "Splash", "components": [{"type": "UiRect", "fields": {"size": [800, 600]}},
    {"type": "crossPromo_splashAd", "fields": {"button": "./Header", "Game_Icon": "./Icon", "Game_Name": "./Name"}}],
  "children": [
    {"name": "Header", "components": [{"type": "UiRect", "fields": {"size": [800, 400]}}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Icon", "components": [{"type": "UiRect", "fields": {"size": [120, 120]}}, {"type": "Image"}]},
    {"name": "Name", "components": [{"type": "UiRect", "fields": {"size": [400, 60]}}, {"type": "Text"}]}]})";
}  // namespace

// Children are added in the order given, and an unknown word adds nothing. Load errors are
// reported one by one without stopping, then a single frame runs so the components can start.
void CrossPromoTest::loadMenu(const std::vector<std::string>& which) {
  nlohmann::json children = nlohmann::json::array();
  for (const std::string& w : which) {
    if (w == "icon") children.push_back(rotator("Icon", "crossPromo_IconAd"));
    if (w == "icon2") children.push_back(rotator("Icon2", "crossPromo_IconAd"));
    if (w == "panel") children.push_back(rotator("Panel", "crossPromo_pannel"));
    if (w == "splash") children.push_back(nlohmann::json::parse(kSplash));
  }
  nlohmann::json scene = {
      {"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
  auto errors = engine.scenes().loadText(scene.dump(), "promo.scene.json");
  for (auto& e : errors) ADD_FAILURE() << e.pointer << ": " << e.reason;
  engine.frame();
}

std::string CrossPromoTest::app(const std::string& package, const std::string& icon, const std::string& header) {
  return nlohmann::json{{"Package", package}, {"icon", icon}, {"HeaderImage", header}}.dump();
}

// Gives null for a missing object, for one without an image and for an empty sprite, so callers
// can poll it before the picture arrives.
ImagePtr CrossPromoTest::picture(const std::string& path) {
  SceneObject* o = at(path);
  UiImage* image = o ? o->getComponent<UiImage>() : nullptr;
  if (!image || image->sprite.empty()) return nullptr;
  return TextureLibrary::instance().get(image->sprite);
}

void CrossPromoTest::until(const std::function<bool()>& done, double seconds) {
  EXPECT_TRUE(runFramesUntil(engine, done, seconds)) << "the condition never held";
}

// Taking the record also empties it, so each call gives only what was opened since the one before.
std::vector<std::string> CrossPromoTest::takeOpened() {
  const OsRecord record = OS::takeRecord();
  return {record.openedUrls().begin(), record.openedUrls().end()};
}

// The clock condition is meant to end the run, so the limit is a second longer: settle(0.5) stops
// after half a second with a limit of 1.5.
void CrossPromoTest::settle(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  runFramesUntil(engine, [&] { return std::chrono::steady_clock::now() >= end; }, seconds + 1.0);
}

bool CrossPromoTest::logged(const std::string& needle) const {
  for (const std::string& l : lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

// Taken lines are kept in lines, so one that arrived during an earlier wait is found at once. To
// wait for a new line with the same text, clear lines first.
void CrossPromoTest::untilLogged(const std::string& needle, double seconds) {
  until(
      [&] {
        for (auto& l : log::takeLines()) lines.push_back(l);
        return logged(needle);
      },
      seconds);
}

}  // namespace pd::test
