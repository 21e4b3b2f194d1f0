/*
 * Checks how settings are layered, validated, read and saved. Defaults come first and fix which
 * keys exist and what type each has; the user's file is merged over them, and command-line
 * assignments over both. A bad value becomes an entry in the error list while the settings stay
 * usable, so most tests look at both halves of the result. In-memory tests call Settings::parse,
 * and the fixture tests go through real files in a scratch folder to cover loading and saving.
 */
#include "engine/settings/Settings.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pd {
namespace {

using nlohmann::json;

// A small schema of our own so the tests do not move when other sections are added to the shipped file.
constexpr const char* kDefaults = R"({
  "app": {"productName": "Paradrop", "packageIdentifier": "com.paradrop.game"},
  "graphics": {"width": 1280, "height": 720, "fullscreen": false},
  "audio": {"volume": 1.0},
  "ads": {"order": ["Vireo", "Chartboost"], "extra": null}
})";

// Lets the tests write command-line assignments as plain literals, in the form key.path=value.
std::vector<std::string> sets(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// Valid JSON with exactly this many levels of arrays: nested(2) is "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The height is set in all three layers, going from 720 to 1080 to 900, while the width stops at
// the user's 1920. The product name shows that text needs no quotes on the command line, and
// "ads.order.1" that a number in a path picks a list element, counted from 0.
TEST(Settings, CommandLineBeatsUserFileBeatsDefaults) {
  const auto loaded = Settings::parse(kDefaults, R"({"graphics": {"width": 1920, "height": 1080}})",
                                      sets({"graphics.height=900", "app.productName=Paradrop Beta"}));
  ASSERT_TRUE(loaded.ok()) << loaded.errors.front().text();
  const Settings& s = loaded.settings;
  EXPECT_EQ(s.getInt("graphics.width"), 1920);
  EXPECT_EQ(s.getInt("graphics.height"), 900);
  EXPECT_FALSE(s.getBool("graphics.fullscreen", true));  // untouched default survives the merge
  EXPECT_EQ(s.getString("app.productName"), "Paradrop Beta");
  EXPECT_EQ(s.getString("ads.order.1"), "Chartboost");
}

// One refused value and the error it must cause. Exactly one of user and set is given; path is the
// full key the error must name, and reason only a part of its wording.
struct BadValue {
  const char* user;  // user file text, or nullptr to use `set`
  const char* set;
  const char* path;
  const char* reason;
};

class SettingsRefuses : public testing::TestWithParam<BadValue> {};

TEST_P(SettingsRefuses, NamingTheKeyAndKeepingTheRest) {
  const BadValue& c = GetParam();
  // Passing std::nullopt means there is no user file at all. The last argument is the name under
  // which errors from the user's text are reported.
  const auto loaded = c.user ? Settings::parse(kDefaults, c.user, {}, "user.json")
                             : Settings::parse(kDefaults, std::nullopt, sets({c.set}));
  // Exactly one error is wanted: a bad value must not set off further complaints about its section
  // or its neighbours.
  ASSERT_EQ(loaded.errors.size(), 1u);
  const SettingsError& e = loaded.errors.front();
  EXPECT_EQ(e.source, c.user ? "user.json" : "--set");
  EXPECT_EQ(e.path, c.path);
  EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
  // The width keeps its default even in the cases that try to change it, so a refused value leaves
  // the old one in place.
  EXPECT_EQ(loaded.settings.getInt("graphics.width"), 1280);
  EXPECT_EQ(loaded.settings.getString("ads.order.0"), "Vireo");
  // Good keys next to the bad one still apply.
  if (c.user) {
    EXPECT_EQ(loaded.settings.getInt("graphics.height"), 600);
  }
}

// Each user text also carries a good height of 600, which the test expects to find applied. When a
// path runs through a plain value, as in graphics.width.x, the error's path is the whole key asked
// for and its reason names the part that is no section. A bad list element is reported by its
// index, so ["Vireo", false] gives ads.order.1.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRefuses,
    testing::Values(
        BadValue{R"({"graphics": {"height": 600, "widht": 1}})", nullptr, "graphics.widht", "unknown key"},
        BadValue{R"({"graphics": {"height": 600, "width": "big"}})", nullptr, "graphics.width",
                 "expected an integer, got a text"},
        BadValue{R"({"graphics": {"height": 600, "width": 1280.5}})", nullptr, "graphics.width",
                 "expected an integer, got a number"},
        BadValue{R"({"graphics": {"height": 600}, "audio": true})", nullptr, "audio", "expected a section"},
        BadValue{R"({"graphics": {"height": 600}, "ads": {"order": ["Vireo", 3]}})", nullptr, "ads.order.1",
                 "expected a text"},
        BadValue{nullptr, "graphics.width=wide", "graphics.width", "not a valid value"},
        BadValue{nullptr, "graphics.fullscreen=1", "graphics.fullscreen", "expected a boolean, got an integer"},
        BadValue{nullptr, "graphics.depth=24", "graphics.depth", "unknown key"},
        BadValue{nullptr, "graphics.width.x=1", "graphics.width.x", "'graphics.width' is not a section"},
        BadValue{nullptr, "graphics.width", "graphics.width", "key.path=value"},
        BadValue{nullptr, "ads.order=[\"Vireo\", false]", "ads.order.1", "expected a text"}));

TEST(Settings, CopiesAreIndependentAndAMovedFromOneStaysUsable) {
  Settings original = Settings::parse(kDefaults, std::nullopt, {}).settings;
  Settings copy = original;
  // applySet returns an error when it refuses a value, so a false result means the change was
  // made.
  ASSERT_FALSE(copy.applySet("graphics.width=640"));
  EXPECT_EQ(original.getInt("graphics.width"), 1280);  // the copy has trees of its own
  EXPECT_EQ(copy.getInt("graphics.width"), 640);

  Settings moved = std::move(copy);
  EXPECT_EQ(moved.getInt("graphics.width"), 640);
  // After the move, copy is only assigned to and not read, as its contents are not relied on
  // before it gets a new value.
  copy = original;  // a moved-from Settings takes a new value like any other
  EXPECT_EQ(copy.getInt("graphics.width"), 1280);
}

// Types follow the defaults: volume is 1.0 there, so the integer 0 is accepted as a number, and
// extra is null, which leaves its type open.
TEST(Settings, AcceptsIntegersForNumbersAndAnythingForNull) {
  const auto loaded = Settings::parse(kDefaults, R"({"audio": {"volume": 0}, "ads": {"extra": {"a": [1]}}})",
                                      sets({"ads.order=[\"Vireo\"]"}));
  ASSERT_TRUE(loaded.ok()) << loaded.errors.front().text();
  // The fallback of 5 differs from the stored 0, so a value that was lost or could not be read
  // would show up here.
  EXPECT_EQ(loaded.settings.getFloat("audio.volume", 5.0f), 0.0f);
  EXPECT_EQ(loaded.settings.getJson("ads.extra"), json::parse(R"({"a": [1]})"));
  EXPECT_EQ(loaded.settings.getJson("ads.order").size(), 1u);  // a list is replaced, not merged
}

// Covers text that is cut short, a root that is not an object, too many levels and too many bytes.
// Where a text holds a well-formed volume of 0.5, that must be dropped as well: the volume stays
// at 1.0, and the whole file causes one error, not one per key.
TEST(Settings, BrokenUserFileIsIgnoredAsAWhole) {
  // The padding alone fills the size limit, so the quotes, braces and key around it push the text
  // over.
  const std::string huge = "{\"pad\": \"" + std::string(Settings::kMaxBytes, 'x') + "\"}";
  // The object adds one level to the 40 arrays, giving 41.
  const std::string deep = "{\"audio\": {\"volume\": 0.5}, \"x\": " + nested(40) + "}";
  for (const std::string& user : {std::string(R"({"audio": {"volume": 0.5},)"), std::string("[1, 2]"), deep, huge}) {
    const auto loaded = Settings::parse(kDefaults, user, {}, "user.json");
    // Only the start of the text goes into the message, as the oversized one would flood the
    // output.
    ASSERT_EQ(loaded.errors.size(), 1u) << user.substr(0, 40);
    EXPECT_EQ(loaded.errors.front().source, "user.json");
    EXPECT_NE(loaded.errors.front().reason.find("ignored"), std::string::npos);
    EXPECT_EQ(loaded.settings.getFloat("audio.volume"), 1.0f);
    EXPECT_EQ(loaded.settings.getInt("graphics.width"), 1280);
  }
}

TEST(Settings, DepthLimitIsExactlyThirtyTwoLevels) {
  EXPECT_TRUE(Settings::parseDocument(nested(Settings::kMaxDepth)).ok());
  // One level more than the limit must be refused for its depth, which the wording of the error
  // confirms.
  const auto refused = Settings::parseDocument(nested(Settings::kMaxDepth + 1));
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("deeper"), std::string::npos);
  // Far deeper than any stack could recurse: refused, not crashed.
  EXPECT_FALSE(Settings::parseDocument(nested(500000)).ok());
}

// Getters never convert or round. 9999999999 does not fit an int, 2.5 is not cut to 2, index 1 is
// past the end of a one-element list, and a path cannot go on below a text. Each gives the
// caller's fallback.
TEST(Settings, GettersFallBackOnAbsentOrMistypedValues) {
  const auto loaded = Settings::parse(R"({"a": {"big": 9999999999, "f": 2.5, "t": "x", "l": [1]}})", std::nullopt, {});
  const Settings& s = loaded.settings;
  EXPECT_EQ(s.getInt("a.big", -1), -1);
  EXPECT_EQ(s.getInt("a.f", -1), -1);
  EXPECT_EQ(s.getInt("a.l.1", -1), -1);
  EXPECT_EQ(s.getInt("a.l.0", -1), 1);
  EXPECT_EQ(s.getString("a.f", "fb"), "fb");
  EXPECT_EQ(s.getBool("a.t", true), true);
  EXPECT_EQ(s.getFloat("a.t.deeper", 7.0f), 7.0f);
  EXPECT_EQ(s.getJson("nope", 3), json(3));
  EXPECT_FALSE(s.has("a.missing"));
}

TEST(Settings, BrokenDefaultsAreReportedAndEverythingFallsBack) {
  // Without readable defaults no key is known, so neither the user's 1 nor the command line's 2 is
  // taken and the getter returns its fallback.
  const auto loaded = Settings::parse("{\"a\": ", R"({"a": 1})", sets({"a=2"}));
  ASSERT_EQ(loaded.errors.size(), 2u);  // the parse error and the note, not an "unknown key" per user value
  EXPECT_EQ(loaded.errors.front().source, "defaults");
  EXPECT_EQ(loaded.settings.getInt("a", -1), -1);
  const auto missing = Settings::load("/nonexistent/defaults.json", "/nonexistent/user.json", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.errors.front().reason.find("/nonexistent/defaults.json"), std::string::npos);
}

// Gives each test a fresh folder holding only the small defaults file; the user file is left to
// the test.
class SettingsFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchPath("settings");
    // Clears whatever an interrupted run left behind, so that an old user file cannot change the
    // result.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a test loads it.
    std::ofstream(dir_ / "defaults.json") << kDefaults;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SettingsFiles, PlayerChangesAreSavedWithoutTheCommandLine) {
  // The cfg folder does not exist yet, so the later save has to create it along with the file.
  auto first = Settings::load(dir_ / "defaults.json", dir_ / "cfg" / "settings.json", sets({"graphics.width=800"}));
  ASSERT_TRUE(first.ok()) << first.errors.front().text();  // a missing user file is normal
  // setUser and saveUser return an error or nothing, so having no value means success.
  EXPECT_FALSE(first.settings.setUser("graphics.fullscreen", true).has_value());
  EXPECT_FALSE(first.settings.setUser("graphics.width", 1024).has_value());
  EXPECT_EQ(first.settings.getInt("graphics.width"), 800);  // the command line still wins this run
  ASSERT_TRUE(first.settings.setUser("graphics.nope", 1).has_value());
  ASSERT_FALSE(first.settings.saveUser(dir_ / "cfg" / "settings.json").has_value());

  // Loading again without the command line brings out the player's 1024, which the 800 had hidden
  // in the first run.
  auto second = Settings::load(dir_ / "defaults.json", dir_ / "cfg" / "settings.json", {});
  ASSERT_TRUE(second.ok()) << second.errors.front().text();
  EXPECT_TRUE(second.settings.getBool("graphics.fullscreen"));
  EXPECT_EQ(second.settings.getInt("graphics.width"), 1024);
  std::ifstream saved(dir_ / "cfg" / "settings.json");
  const json file = json::parse(saved);
  // Comparing the whole document shows that only the player's changes are written: no defaults, no
  // command-line value and no trace of the refused key.
  EXPECT_EQ(file, json::parse(R"({"graphics": {"fullscreen": true, "width": 1024}})"));
}

TEST_F(SettingsFiles, UnreadableUserFileIsReportedWithItsPath) {
  // Unlike a missing user file, one that exists but cannot be read is an error.
  std::filesystem::create_directories(dir_ / "settings.json");  // a folder where the file should be
  const auto loaded = Settings::load(dir_ / "defaults.json", dir_ / "settings.json", {});
  ASSERT_EQ(loaded.errors.size(), 1u);
  EXPECT_EQ(loaded.errors.front().source, (dir_ / "settings.json").string());
  EXPECT_EQ(loaded.settings.getInt("graphics.height"), 720);
}

TEST(Settings, ShippedDefaultsLoadCleanly) {
  // The user path does not exist, so every value checked below comes from the shipped file.
  const auto loaded = Settings::load(std::filesystem::path(PARADROP_SOURCE_DIR) / "content" / "settings.json",
                                     "/nonexistent/settings.json", {});
  ASSERT_TRUE(loaded.ok()) << loaded.errors.front().text();
  for (const char* key : {"app.packageIdentifier", "app.productName", "app.version", "pages.moreGames",
                          "pages.appDetails", "pages.privacy", "crosspromoHelper.Api"}) {
    EXPECT_FALSE(loaded.settings.getString(key).empty()) << key;
  }
  EXPECT_GT(loaded.settings.getInt("graphics.width"), 0);
}

// Damaged copies of the shipped file: each must load as a value (the defaults alone, or with errors), never crash.
TEST(Settings, MangledUserFilesNeverCrashTheLoader) {
  std::ifstream in(std::filesystem::path(PARADROP_SOURCE_DIR) / "content" / "settings.json");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string shipped = buf.str();
  // The fixed seed repeats the same damage on every run of a build, so a failure can be
  // reproduced.
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = shipped;
    const int edits = 1 + static_cast<int>(rng() % 8);
    // An erase can empty the text, and the check keeps rng() % bytes.size() from dividing by zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      // Overwrites one byte, erases up to 16, or inserts one to four copies of a character that
      // matters to JSON. The index runs from 0 to 10, and 10 picks the null that ends the literal,
      // so null bytes are inserted too. An erase near the end simply stops there.
      switch (rng() % 3) {
        case 0: bytes[at] = static_cast<char>(rng()); break;
        case 1: bytes.erase(at, 1 + rng() % 16); break;
        default: bytes.insert(at, std::string(1 + rng() % 4, "{}[]\":,0e-"[rng() % 11])); break;
      }
    }
    const auto loaded = Settings::parse(shipped, bytes, {});
    // The undamaged text serves as the defaults, so the key must exist however badly the user text
    // is broken.
    EXPECT_TRUE(loaded.settings.has("graphics.width")) << bytes;
  }
}

}  // namespace
}  // namespace pd
