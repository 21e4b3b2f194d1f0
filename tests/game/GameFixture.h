#pragma once
// A small gameplay scene built from JSON text: a catalogue, the level state and controller, a head-up
// display, the four panels, a player with the input bridge, and a few layouts of shootable terrorists.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefsStore.h"
#include "kits/character/KitSeams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace pd::test {


/// Messages that reached the objects named "AdsController" and "BannerController", in order.
std::vector<std::string>& adMessages();

/// Records every advertising message it receives.
class AdsProbe : public Component {
  PD_COMPONENT(AdsProbe)
 public:
  void note(const char* m) { adMessages().push_back(object().name() + "." + m); }
  void LoadAd() { note("LoadAd"); }
  void ShowAd() { note("ShowAd"); }
  void ShowAdNonFB() { note("ShowAdNonFB"); }
  void LoadAd_Rewards() { note("LoadAd_Rewards"); }
  void ShowAd_Reward() { note("ShowAd_Reward"); }
  void HandleShowResult() { note("HandleShowResult"); }
  void showBanner() { note("showBanner"); }
  void hideBanner() { note("hideBanner"); }
};

/// A kit player and look component that only records what the game asks of it.
class FakeKit : public Component, public KitPlayer, public KitLook {
  PD_COMPONENT(FakeKit)
 public:
  bool isRestarting = false;
  float look = 0;
  bool aiming = false;
  glm::vec2 pointer{0};
  bool restarting() const override { return isRestarting; }
  void setSlowMotionEffect(bool) override {}
  bool bulletTimeActive() const override { return false; }
  float hitPoints() const override { return 100; }
  void allowAiming(bool allow) override { aiming = allow; }
  void setPointer(const glm::vec2& p) override { pointer = p; }
  void setSensitivity(float s) override { look = s; }
  float sensitivity() const override { return look; }
};

/// A scene object of a test scene: name, components and children.
nlohmann::json obj(const std::string& name, nlohmann::json components = nlohmann::json::array(),
                   nlohmann::json children = nlohmann::json::array());
/// A component of a test scene with its fields.
nlohmann::json comp(const std::string& type, nlohmann::json fields = nlohmann::json::object());

/// Shorthands for test scenes: a text label, a button, an object switched off.
namespace scene_json {
using nlohmann::json;
inline json text(const std::string& name) { return obj(name, {comp("Text")}); }
inline json button(const std::string& name, bool interactable = true) {
  return obj(name, {comp("Button", {{"interactable", interactable}})});
}
inline json inactive(json o) {
  o["active"] = false;
  return o;
}
}  // namespace scene_json

/// One catalogue level and how many terrorists its layout holds.
struct LevelSpec {
  int target = 2;
  int reward = 250;
  bool sniper = false;
  int terrorists = 2;
};

/// The scene text for a list of levels.
nlohmann::json gameplayScene(const std::vector<LevelSpec>& levels, bool withAds = true, bool withSound = true);

/// A fresh engine, an empty store and cleared shared counters for every test.
class GameTest : public ::testing::Test {
 protected:
  GameTest();
  ~GameTest() override;
  /// Loads the gameplay scene for `levels` with "SelectedLevel" = `selected` and runs its first frame; the
  /// objects that survive scene loads are removed first unless `keepPersistent`.
  void startLevel(const std::vector<LevelSpec>& levels, int selected = 0, bool withAds = true, bool withSound = true,
                  bool keepPersistent = false);
  void loadScene(const nlohmann::json& scene);
  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  bool active(const std::string& path);
  std::string text(const std::string& path);
  bool interactable(const std::string& path);
  /// Kills the terrorist at `path` with one hit of 1000.
  void kill(const std::string& path);
  /// Sends one health report as the kit would.
  void healthReport(float hp);
  /// Debug lines captured since the last call that contain `needle`.
  std::vector<std::string> logged(const std::string& needle);
  /// The clips the audio was asked to play, "kind clip".
  std::vector<std::string> sounds() const;
  void frames(int n);
  void advance(double seconds) { engine.advanceGameTime(seconds); }
  void advanceReal(double seconds) { engine.advanceRealTime(seconds); }
  PrefsStore& prefs() { return PrefsStore::instance(); }

  Engine engine;
  AudioSystem& audio;
  /// More objects for the next startLevel's scene.
  nlohmann::json extraObjects = nlohmann::json::array();
};

}  // namespace pd::test
