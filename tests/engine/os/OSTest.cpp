/*
 * Tests the layer through which the game opens addresses, shares text, vibrates, quits and starts
 * programs. OS and Settings hold state shared by the whole process, so the fixture sets it up
 * before each test and puts it back afterwards. OpenURL refuses bad addresses, turns store links
 * into web addresses using the settings, and passes the result to the platform's launcher, here a
 * lambda that notes the arguments. In record-only mode the calls are logged and recorded but the
 * launcher is not reached. The last tests cover the record's size limit and a real process launch.
 */
#include "engine/os/OS.h"

#include "engine/core/Log.h"
#include "engine/os/DesktopPlatform.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/os/UrlPolicy.h"
#include "engine/settings/Settings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace pd {
namespace {

// Has to match the storeWeb value parsed in SetUp, since the store link test builds its expected
// address from it.
constexpr const char* kStoreWeb = "https://play.google.com/store/apps/";

class OSTest : public testing::Test {
 protected:
  void SetUp() override {
    auto loaded = Settings::parse(R"({"app": {"packageIdentifier": "com.paradrop.game", "productName": "Paradrop"},
                                      "pages": {"storeWeb": "https://play.google.com/store/apps/"}})",
                                  std::nullopt, {});
    ASSERT_TRUE(loaded.ok());
    Settings::instance() = std::move(loaded.settings);
    OS::setRecordOnly(false);  // a player's window run, unless a test says otherwise
    // Taking the record empties it, so entries from an earlier test cannot turn up in this one.
    OS::takeRecord();
    OS::setPlatform(&desktop_);
    pd::log::clearCaptured();
  }
  void TearDown() override {
    OS::setRecordOnly(true);
    // OS was given a pointer to a member of this fixture, so it has to drop it before the fixture
    // is destroyed.
    OS::setPlatform(nullptr);
    // A handler may capture a test's locals by reference, as the quit test does, and must not
    // outlive them.
    OS::setQuitHandler({});
    Settings::instance() = Settings();
  }
  bool logged(const std::string& needle) {
    for (const auto& line : pd::log::takeLines()) {
      if (line.find(needle) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::vector<std::string>> launched_;
  // The desktop platform, with a launcher that records what it would have started.
  DesktopPlatform desktop_{[this](const std::vector<std::string>& argv) {
    launched_.push_back(argv);
    return true;
  }};
};

// Adds a parameter to the fixture, so each address in the table runs as a test of its own with a
// fresh SetUp.
class OSRefuses : public OSTest, public testing::WithParamInterface<const char*> {};

TEST_P(OSRefuses, WithALogLineAndWithoutRunningAnything) {
  EXPECT_FALSE(OS::OpenURL(GetParam()));
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(logged("refused to open"));
}

// The table covers other schemes, missing or malformed hosts, a user name before the host,
// characters a shell would act on, whitespace, control and non-ASCII bytes, and store links of the
// wrong form. An ampersand is refused even where a query would normally use it, so an address with
// two parameters does not open.
INSTANTIATE_TEST_SUITE_P(
    Table, OSRefuses,
    testing::Values("file:///etc/passwd", "FILE:///home", "javascript:alert(1)", "data:text/html,<b>x</b>",
                    "ftp://example.com/", "mailto:a@example.com", "//example.com/x", "example.com", "",
                    "https://example.com/$(id)", "https://example.com/a;reboot", "https://example.com/|sh",
                    "https://example.com/?a=1&b=2", "https://example.com/`id`", "https://example.com/\"x\"",
                    "https://example.com/'x'", "https://example.com/a b", "https://example.com/\nx",
                    "https://example.com/\tx", "https://example.com/\x7f", "https://example.com/\xc3\xa9",
                    "https://example.com/a\\b", "https://example.com/<x>", "https://", "https:///path",
                    "https://play.google.com@evil.example/", "https://-x.example/", "https://host:99999999/",
                    "market://launch?id=x", "market://details", "market://details?id=a&b"));

TEST_F(OSTest, OverlongAddressIsRefused) {
  // The prefix has 20 characters, so the whole address is 20 over kMaxLength.
  EXPECT_FALSE(OS::OpenURL("https://example.com/" + std::string(UrlPolicy::kMaxLength, 'a')));
  EXPECT_TRUE(launched_.empty());
}

TEST_F(OSTest, GoodAddressIsOneArgumentOfTheOpener) {
  const std::vector<std::string> good = {"https://play.google.com/store/apps/details?id=com.paradrop.game",
                                         "http://localhost:8080/promo#top", "HTTPS://[::1]:443/x?y=%20z"};
  for (const std::string& url : good) {
    launched_.clear();
    EXPECT_TRUE(OS::OpenURL(url)) << url;
    ASSERT_EQ(launched_.size(), 1u) << url;
    // The launcher gets exactly two arguments, the opener and the address as it was written,
    // including an upper-case scheme.
    EXPECT_EQ(launched_.front(), (std::vector<std::string>{DesktopPlatform::kOpener, url}));
  }
}

TEST_F(OSTest, StoreLinksOpenTheStoreWebPage) {
  EXPECT_TRUE(OS::OpenURL("market://details?id=com.paradrop.game"));
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_.front().at(1), std::string(kStoreWeb) + "details?id=com.paradrop.game");

  Settings::instance() = Settings();  // no store web address configured
  EXPECT_FALSE(OS::OpenURL("market://details?id=com.paradrop.game"));
  // Still the one launch from before: without a store address the link starts nothing.
  EXPECT_EQ(launched_.size(), 1u);
}

TEST_F(OSTest, IdentityComesFromSettings) {
  EXPECT_EQ(OS::PackageIdentifier(), "com.paradrop.game");
  EXPECT_EQ(OS::ProductName(), "Paradrop");
}

TEST_F(OSTest, QuitGoesThroughTheInstalledHandler) {
  // With no handler installed the call leaves a log line and returns, and the process goes on.
  OS::Quit();
  EXPECT_TRUE(logged("no quit handler"));
  int calls = 0;
  OS::setQuitHandler([&] { ++calls; });
  OS::Quit();
  EXPECT_EQ(calls, 1);
}

TEST_F(OSTest, VibrateAndShareWriteLogLines) {
  OS::Vibrate();
  EXPECT_TRUE(logged("vibrate"));
  OS::Share("Check out Paradrop? \nhttps://x");  // no window: the log only
  // In this raw string \n is a backslash and an n: the log escapes the line break in the shared
  // text, which keeps the entry on one line.
  EXPECT_TRUE(logged(R"(share "Check out Paradrop? \nhttps://x")"));
}

TEST_F(OSTest, ShareFillsTheClipboardWhenAWindowSystemIsUp) {
  // The dummy driver needs no display. SDL chooses its driver when the video subsystem starts, so
  // the hint has to be set before that.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  OS::Share("Check out Paradrop");
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "Check out Paradrop");
  // SDL returns a copy of the clipboard text that the caller has to free.
  SDL_free(text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(OSTest, RecordOnlyRunsLogAndRecordButNeverStartTheLauncherOrTouchTheClipboard) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // If video cannot start, only the clipboard checks are left out and the rest of the test still
  // runs.
  const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (video) SDL_SetClipboardText("the player's own");
  OS::setRecordOnly(true);
  EXPECT_TRUE(OS::OpenURL("https://example.com/page"));
  EXPECT_TRUE(OS::OpenURL("market://details?id=com.paradrop.game"));
  EXPECT_FALSE(OS::OpenURL("file:///etc/passwd"));
  OS::Share("Check out Paradrop");
  OS::Vibrate();
  OS::Vibrate();
  EXPECT_TRUE(launched_.empty());
  if (video) {
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "the player's own");
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Taken once and kept, so that both searches go over the same lines; the lambda below hides the
  // fixture's logged(), which takes the lines anew on each call.
  const auto lines = pd::log::takeLines();
  auto logged = [&](const std::string& needle) {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(needle) != std::string::npos; });
  };
  EXPECT_TRUE(logged(R"(os: opening "https://example.com/page")"));
  EXPECT_TRUE(logged(R"(os: share "Check out Paradrop")"));

  // The record holds the store link in its translated form, keeps the refused address apart and
  // counts the two vibrations. Taking it again must give an empty one.
  EXPECT_EQ(OS::takeRecord().toJson().dump(),
            R"({"opened":["https://example.com/page","https://play.google.com/store/apps/details?id=com.paradrop.game"],)"
            R"("refused":["file:///etc/passwd"],"shared":["Check out Paradrop"],"native":[],"vibrations":2})");
  EXPECT_EQ(OS::takeRecord().toJson().dump(), R"({"opened":[],"refused":[],"shared":[],"native":[],"vibrations":0})");
}

TEST(OsRecord, KeepsTheNewestEntriesWhenFull) {
  OsRecord record;
  // Three entries more than fit: 0, 1 and 2 are pushed out, which leaves 3 as the oldest and
  // kMaxEntries + 2 as the newest.
  for (size_t i = 0; i < OsRecord::kMaxEntries + 3; ++i) record.opened(std::to_string(i));
  ASSERT_EQ(record.openedUrls().size(), OsRecord::kMaxEntries);
  EXPECT_EQ(record.openedUrls().front(), "3");
  EXPECT_EQ(record.openedUrls().back(), std::to_string(OsRecord::kMaxEntries + 2));
}

TEST(ProcessLauncher, PassesEachArgumentWhole) {
  const auto dir = std::filesystem::temp_directory_path() / ("pd_os_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A shell would cut this name at the semicolon and create a file called a instead, so finding
  // the full name shows that the argument arrived whole.
  const auto odd = dir / "a;b $(touch x) `y` |z";
  std::string error;
  ASSERT_TRUE(ProcessLauncher::spawn({"touch", odd.string()}, error)) << error;
  // The file may appear only after spawn() has returned, so it is polled for up to 200 times 10
  // ms, about two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(odd); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(odd));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // nothing else was created
  std::filesystem::remove_all(dir);

  EXPECT_FALSE(ProcessLauncher::spawn({"paradrop-no-such-program"}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pd
