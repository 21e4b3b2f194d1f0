// The platform seam: what the OS facade hands to the platform in each kind of run, and the desktop
// platform's own answers (folders from the desktop's variables, no native plug-in).
#include "engine/os/DesktopPlatform.h"
#include "engine/os/OS.h"
#include "engine/os/Platform.h"
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace pd {
namespace {

// Stands in for a device: keeps every call, says store links open in a store app.
class FakeDevice : public Platform {
 public:
  std::string name() const override { return "fake"; }
  // Each call goes into the one list with its kind in front, so a test can compare order and
  // content across kinds of call at once. Returning true reports the address as opened.
  bool openAddress(const std::string& url) override {
    calls.push_back("open " + url);
    return true;
  }
  bool storeLinksOpenInApp() const override { return true; }
  void share(const std::string& text) override { calls.push_back("share " + text); }
  void vibrate() override { calls.push_back("vibrate"); }
  bool callNative(const std::string& className, const std::string& method) override {
    calls.push_back("native " + className + "." + method);
    return true;
  }
  std::filesystem::path saveDirectory() const override { return "/device/files"; }
  std::filesystem::path settingsFile() const override { return "/device/files/settings.json"; }
  std::filesystem::path contentDirectory() const override { return "/device/files/content"; }
  // Runs the handler inside the call, so its effect can be checked as soon as OS::Quit returns.
  void quit(const std::function<void()>& stopGame) override {
    calls.push_back("quit");
    stopGame();
  }
  std::vector<std::string> calls;
};

class PlatformSeam : public testing::Test {
 protected:
  // Leaves record-only mode as it finds it. The player's-run test switches it off itself, and the
  // record-only test counts on it being on already, which is why TearDown switches it back on.
  void SetUp() override {
    auto loaded = Settings::parse(R"({"pages": {"storeWeb": "https://store.example/apps/"}})", std::nullopt, {});
    ASSERT_TRUE(loaded.ok());
    Settings::instance() = std::move(loaded.settings);
    // The facade gets a plain pointer to a member of this fixture, so TearDown has to withdraw it
    // before the fixture is destroyed.
    OS::setPlatform(&device_);
    // The result is dropped on purpose: taking the record empties it, so the exact comparisons in
    // the tests see only their own calls.
    OS::takeRecord();
  }
  void TearDown() override {
    OS::setPlatform(nullptr);
    OS::setRecordOnly(true);
    // The quit test's handler holds a reference to one of its local variables, which is gone by
    // now, so the handler must not outlive the test.
    OS::setQuitHandler({});
    Settings::instance() = Settings();
  }
  // One request of each kind, plus a file address that the facade refuses. Five requests therefore
  // give four device calls in a player's run.
  void askEverything() {
    OS::OpenURL("market://details?id=com.paradrop.game");
    OS::OpenURL("file:///etc/passwd");
    OS::Share("Check out Paradrop");
    OS::Vibrate();
    OS::CallNative("com.example.promo.ads", "Call");
  }
  FakeDevice device_;
};

TEST_F(PlatformSeam, APlayersRunHandsEachCallOnAndAStoreLinkReachesTheStoreApp) {
  OS::setRecordOnly(false);
  askEverything();
  // The file address is missing here because it is turned down before the platform is asked.
  EXPECT_EQ(device_.calls, (std::vector<std::string>{"open market://details?id=com.paradrop.game", "share Check out Paradrop",
                                                     "vibrate", "native com.example.promo.ads.Call"}));
  // The record is kept in a player's run too, beside the real calls.
  const OsRecord record = OS::takeRecord();
  EXPECT_EQ(record.openedUrls().front(), "market://details?id=com.paradrop.game");
  EXPECT_EQ(record.nativeCalls().front(), "com.example.promo.ads.Call");
}

TEST_F(PlatformSeam, ARecordOnlyRunAsksTheDeviceNothingButWhereThingsLiveAndToQuit) {
  askEverything();
  EXPECT_TRUE(device_.calls.empty());
  EXPECT_EQ(OS::takeRecord().toJson().dump(),
            R"({"opened":["market://details?id=com.paradrop.game"],"refused":["file:///etc/passwd"],)"
            R"("shared":["Check out Paradrop"],"native":["com.example.promo.ads.Call"],"vibrations":1})");
  EXPECT_EQ(OS::SaveDirectory(), "/device/files");
  EXPECT_EQ(OS::SettingsFile(), "/device/files/settings.json");
  EXPECT_EQ(OS::ContentDirectory(), "/device/files/content");
  // Quitting is passed to the device even in a record-only run. The fake notes "quit" and then
  // calls the handler, which sets the flag.
  bool stopped = false;
  OS::setQuitHandler([&] { stopped = true; });
  OS::Quit();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(device_.calls, std::vector<std::string>{"quit"});
}

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
 public:
  void set(const char* name, std::optional<std::string> value) {
    // Only the first change of a name saves its value. The folders test sets XDG_DATA_HOME three
    // times; saving on each call would put back the value of an earlier case instead of the one
    // from before the test.
    if (!saved_.count(name)) {
      // The text is copied into a string at once, because the memory getenv points to may change
      // with the next setenv or unsetenv. A null result is kept as nullopt, so "unset" stays
      // distinct from "set but empty".
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// The relative and the unset case expect the same folders under HOME: a relative value counts as
// no value.
TEST(DesktopPlatform, FoldersFollowTheDesktopVariablesAndIgnoreRelativeOnes) {
  struct Case {
    std::optional<std::string> data, config;
    std::filesystem::path saves, settings;
  };
  const Case cases[] = {
      {"/srv/data", "/srv/config", "/srv/data/paradrop", "/srv/config/paradrop/settings.json"},
      {"relative/data", "relative/config", "/home/player/.local/share/paradrop", "/home/player/.config/paradrop/settings.json"},
      {std::nullopt, std::nullopt, "/home/player/.local/share/paradrop", "/home/player/.config/paradrop/settings.json"},
  };
  ScopedEnvironment env;
  env.set("HOME", "/home/player");
  // One object serves all cases while the variables change under it, so the folders must be read
  // from the environment at each question and not kept from construction.
  DesktopPlatform desktop;
  for (const Case& c : cases) {
    env.set("XDG_DATA_HOME", c.data);
    env.set("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(desktop.saveDirectory(), c.saves) << c.data.value_or("(unset)");
    EXPECT_EQ(desktop.settingsFile(), c.settings) << c.config.value_or("(unset)");
  }
  // Without HOME the account's own home folder is used, never a relative path.
  env.set("HOME", std::nullopt);
  // XDG_DATA_HOME is still unset from the last case, so this question really reaches the fallback
  // without HOME.
  EXPECT_TRUE(desktop.saveDirectory().is_absolute());
}

TEST(DesktopPlatform, ContentComesFromTheVariableElseTheSourceTree) {
  ScopedEnvironment env;
  DesktopPlatform desktop;
  env.set("PARADROP_CONTENT", "/opt/paradrop/content");
  EXPECT_EQ(desktop.contentDirectory(), "/opt/paradrop/content");
  env.set("PARADROP_CONTENT", std::nullopt);
  // Looks for a real file, so the test needs the source tree in place where it runs.
  EXPECT_TRUE(std::filesystem::exists(desktop.contentDirectory() / "scenes.json"));
}

TEST(DesktopPlatform, HasNoNativePlugIn) {
  DesktopPlatform desktop;
  EXPECT_FALSE(desktop.callNative("com.example.promo.ads", "Call"));
  EXPECT_FALSE(desktop.storeLinksOpenInApp());
}

}  // namespace
}  // namespace pd
