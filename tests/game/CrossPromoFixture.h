#pragma once
// A promotion service on a real HTTP server and a small menu canvas with the three promotion components.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pd::test {

/// What the test service answers; the test changes it while the server runs.
struct PromoReplies {
  std::mutex mutex;
  std::string list = "[]";
  std::string splash = "{}";
  int listStatus = 200;
  /// Picture bodies by name, served at /img/<name>; an unknown name is a 404.
  std::map<std::string, std::string> images;
  /// Pictures answered only after this many milliseconds.
  std::map<std::string, int> slow;
  std::atomic<int> listRequests{0};
  std::atomic<int> splashRequests{0};
};

class CrossPromoTest : public ::testing::Test {
 protected:
  CrossPromoTest();
  ~CrossPromoTest() override;

  /// Points the game at `api` (the test service unless told otherwise).
  void useApi(const std::string& api, double transferTimeout = 3.0);
  /// Loads the canvas; `which` picks the components: "icon", "panel", "splash", "icon2".
  void loadMenu(const std::vector<std::string>& which);
  /// An app object of the list body.
  static std::string app(const std::string& package, const std::string& icon, const std::string& header = "");
  std::string image(const std::string& name) const { return server.url("/img/" + name); }

  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  bool active(const std::string& path) {
    SceneObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  /// The picture on the image at `path`, or null when it shows none.
  ImagePtr picture(const std::string& path);
  /// Runs frames until `done` holds (real time, the network's), failing the test when it does not.
  void until(const std::function<bool()>& done, double seconds = 10.0);
  /// Runs frames for `seconds` of wall-clock time, so replies still on their way can arrive.
  void settle(double seconds);
  /// Runs frames until a captured log line contains `needle`.
  void untilLogged(const std::string& needle, double seconds = 10.0);
  bool logged(const std::string& needle) const;

  Engine engine;
  PromoReplies replies;
  TestHttpServer server;
  /// The addresses opened since the last call.
  std::vector<std::string> takeOpened();
  std::vector<std::string> lines;
};

}  // namespace pd::test
