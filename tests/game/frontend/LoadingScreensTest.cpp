// The loading screens, the story pictures and the skip-only screen, on small scenes of their own.
#include "../GameFixture.h"

#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadingScreen.h"

#include <filesystem>
#include <fstream>

namespace pd::test {
namespace {

using nlohmann::json;


// Every scene in the list is the same small file, whose "Arrived" object shows that a load has
// finished; the active index then tells which entry was asked for. The process id in the folder
// name keeps test runs side by side from sharing files.
class RoadScreensTest : public GameTest {
 protected:
  RoadScreensTest() : dir(std::filesystem::temp_directory_path() / ("pd_road_test_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    write("target.json", R"({"name": "Target", "objects": [{"name": "Arrived"}]})");
    std::vector<SceneEntry> list;
    // The position in this list is the scene index the tests check: 1 is Menu, 2 is CutScene and 3
    // is GamePlay.
    const char* names[] = {"Loading", "Menu", "CutScene", "GamePlay", "Loading 1", "Intro Images", "Skip Only"};
    for (int i = 0; i < 7; ++i) list.push_back({i, names[i], dir / "target.json"});
    engine.scenes().setList(list);
  }
  ~RoadScreensTest() override {
    // The settings are shared by the whole process, so a step length set by one test must not
    // reach the next.
    Settings::instance() = Settings();
    std::filesystem::remove_all(dir);
  }
  // Replaces all settings with this single value. Tests call it before loadScreen(), so the screen
  // starts with the new step length.
  static void setStep(const std::string& seconds) {
    const std::vector<std::string> sets = {"loading.stepSeconds=" + seconds};
    Settings::instance() = Settings::parse(R"({"loading": {"stepSeconds": 5.0}})", std::nullopt, sets).settings;
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  /// A loading screen with the probe ad objects, a bar and its text.
  void loadScreen(const std::string& component) {
    json ads = {obj("AdsController", {comp("AdsProbe")}), obj("BannerController", {comp("AdsProbe")})};
    json scene = {{"name", "Screen"},
                  {"objects", {ads[0], ads[1],
                               obj("Bar", {comp("Image", {{"fillAmount", 0.0}})}), obj("Percent", {comp("Text")}),
                               obj("Loader", {comp(component, {{"slider", "/Bar"}, {"progressText", "/Percent"}})})}}};
    ASSERT_TRUE(engine.scenes().loadText(scene.dump(), "Screen").empty());
    frames(1);
  }
  float fill() { return at("/Bar")->getComponent<UiImage>()->fillAmount; }
  bool arrived() { return at("/Arrived") != nullptr; }
  /// The percentages shown once each second of game time passes, until `seconds`.
  std::vector<std::string> shownEachSecond(int seconds) {
    // Entry s holds the text after s + 1 seconds, so seen[4] is what shows at 5 s.
    std::vector<std::string> out;
    for (int s = 0; s < seconds; ++s) {
      advance(1.0);
      out.push_back(text("/Percent"));
    }
    return out;
  }
  std::filesystem::path dir;
};

TEST(LoadingScreenText, PercentIsTheNearestWholeNumberWithHalvesToEven) {
  // 0.125 gives 12.5 and goes down to the even 12, while 0.135 gives 13.5 and goes up to the even
  // 14. A fill above 1 is cut to 100%.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0%"}, {0.17f, "17%"}, {0.51f, "51%"}, {0.125f, "12%"}, {0.135f, "14%"}, {1.0f, "100%"}, {1.5f, "100%"}};
  for (auto [fill, expected] : cases) EXPECT_EQ(LoadingScreen::percentText(fill), expected) << fill;
}

TEST_F(RoadScreensTest, StartUpShowsTheBannerAtOnceThenTimedStepsThenLoadsTheMenuWithoutGoingBack) {
  loadScreen("loding");
  EXPECT_EQ(text("/Percent"), "0%");
  EXPECT_EQ(adMessages(), std::vector<std::string>{"BannerController.showBanner"});
  // Three steps of 5 s each: 17% at 5 s, 34% at 10 s and 51% at 15 s. The load of the next scene
  // moves the bar after that.
  auto seen = shownEachSecond(15);
  EXPECT_EQ(seen[3], "0%");
  EXPECT_EQ(seen[4], "17%");
  EXPECT_EQ(seen[9], "34%");
  EXPECT_EQ(seen[14], "51%");
  EXPECT_FALSE(arrived());
  float last = fill();
  for (int i = 0; i < 30 && !arrived(); ++i) {
    frames(1);
    // The bar goes away with the old scene, so fill() must not be called once the new one is up.
    if (arrived()) break;
    EXPECT_GE(fill(), last) << "the bar went back";
    EXPECT_GE(fill(), 0.5f);
    last = fill();
  }
  EXPECT_TRUE(arrived());
  EXPECT_EQ(engine.scenes().activeIndex(), 1);
}

TEST_F(RoadScreensTest, PreLevelPreloadsAtOnceAndAsksForTheInterstitialJustBeforeTheLevelLoad) {
  loadScreen("loding1");
  const std::vector<std::string> preload = {"AdsController.LoadAd", "AdsController.LoadAd_Rewards"};
  EXPECT_EQ(adMessages(), preload);
  // Stops just short of 15 s, so the next single frame crosses the last step. The ad has to be
  // asked for in that frame, while the loading screen is still up.
  advance(14.97);
  EXPECT_EQ(adMessages(), preload);
  frames(1);
  EXPECT_EQ(logged("analytics: SA Loading2").size(), 1u);
  EXPECT_EQ(adMessages().back(), "AdsController.ShowAdNonFB");
  EXPECT_FALSE(arrived());
  advance(0.5);
  EXPECT_TRUE(arrived());
  EXPECT_EQ(engine.scenes().activeIndex(), 3);
}

TEST_F(RoadScreensTest, TheTimedStepLengthIsASetting) {
  setStep("0.5");
  loadScreen("loding1");
  // With steps of 0.5 s the second ends at 1.0 s and the third at 1.5 s, so 34% still shows at
  // 1.45 s.
  advance(1.45);
  EXPECT_EQ(text("/Percent"), "34%");
  advance(0.5);
  EXPECT_TRUE(arrived());
}

TEST_F(RoadScreensTest, ABrokenNextSceneKeepsTheLoadingScreenUpAndSaysWhy) {
  // A number where the name should be a string makes the file invalid. It is rewritten before the
  // screen loads, and all list entries point to it.
  write("target.json", R"({"name": "Target", "objects": [{"name": 7}]})");
  setStep("0.1");
  loadScreen("loding");
  // The three steps take 0.3 s; the rest of the time shows that the failure is reported once and
  // not on every frame.
  advance(2);
  EXPECT_FALSE(arrived());
  EXPECT_NE(at("/Loader"), nullptr);
  const std::vector<std::string> lines = logged("");
  auto saying = [&](const std::string& what) {
    return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(saying("staying on the loading screen"), 1);
  // The message has to give the file and the place inside it, so that the broken value can be
  // found.
  EXPECT_EQ(saying("target.json:/objects/0/name"), 1);
}

class StoryTest : public RoadScreensTest {
 protected:
  // Only the first picture starts active. The scene is loaded as index 5, its position in the
  // list, and a test may call this again to start over.
  void SetUp() override {
    json images = {obj("Image1", {}), obj("Image2", {}), obj("Image3", {})};
    images[1]["active"] = false;
    images[2]["active"] = false;
    json scene = {{"name", "Intro Images"},
                  {"objects", {images[0], images[1], images[2],
                               obj("Story", {comp("firstcutsceen", {{"Image1", "/Image1"}, {"Image2", "/Image2"},
                                                                    {"Image3", "/Image3"}})}),
                               obj("Screen", {comp("loding2")})}}};
    ASSERT_TRUE(engine.scenes().loadText(scene.dump(), "Intro Images", 5).empty());
    frames(1);
  }
  // Joins the names of all visible pictures without their leading slash, so two showing at once
  // give "Image1Image2" and fail the comparison.
  std::string showing() {
    std::string out;
    for (const char* name : {"/Image1", "/Image2", "/Image3"})
      if (active(name)) out += name + 1;
    return out;
  }
};

TEST_F(StoryTest, PicturesChangeAtSixAndThirteenSecondsAndTheLastOneStays) {
  EXPECT_EQ(showing(), "Image1");
  // The waits bracket each change: 5.9 s and 6.1 s around the first, 12.9 s and 13.1 s around the
  // second.
  advance(5.9);
  EXPECT_EQ(showing(), "Image1");
  advance(0.2);
  EXPECT_EQ(showing(), "Image2");
  advance(6.8);
  EXPECT_EQ(showing(), "Image2");
  advance(0.2);
  EXPECT_EQ(showing(), "Image3");
  advance(30);
  EXPECT_EQ(showing(), "Image3");
}

TEST_F(StoryTest, SkipOnEitherScreenLoadsTheIntroAtOnce) {
  for (const char* who : {"/Story", "/Screen"}) {
    // The first skip has replaced the story scene, so it is loaded again for the second object.
    // Three seconds in, the first picture is still up, which shows that skipping doesn't wait for
    // a change.
    SetUp();
    advance(3);
    SceneObject* o = at(who);
    ASSERT_NE(o, nullptr);
    o->sendMessage("skip");
    frames(1);
    EXPECT_EQ(engine.scenes().activeIndex(), 2) << who;
  }
}

}  // namespace
}  // namespace pd::test
