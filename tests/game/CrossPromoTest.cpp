/*
 * Checks the cross promotion from the parsing of replies up to what the menu shows and which pages
 * a click opens. The first tests call the reader and the helper directly; the others load a menu
 * against the local service and run frames until the reply has been handled. The app list and its
 * counter are static and shared by the components, so tests reset them wherever a fresh request is
 * needed. Rotation follows game time while the network follows real time, and some tests stop one
 * to wait for the other.
 */
#include "engine/os/OS.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/CrossPromoFixture.h"
#include "game/monetization/CrossPromoReader.h"
#include "game/monetization/crossPromo_IconAd.h"
#include "game/monetization/crossPromo_pannel.h"
#include "game/monetization/crossPromo_splashAd.h"
#include "game/monetization/crosspromoHelper.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>

namespace pd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// With a single app the position comes round to 0 each time, so three calls return the same app
// while the counter goes from 0 to 3.
TEST(CrossPromoHelperTest, OneAppIsTakenOnEveryCallWhileTheCounterGrows) {
  crosspromoHelper::reset();
  EXPECT_EQ(crosspromoHelper::Index(), 0) << "no list: no division by its length";
  EXPECT_EQ(crosspromoHelper::Model().Package, "");
  EXPECT_EQ(crosspromoHelper::counter, 0) << "nothing taken from an empty list";
  auto read = CrossPromoReader::readAppList(R"([{"Package": "com.maker.one", "HeaderImage": "h", "icon": "i"}])");
  ASSERT_TRUE(read.ok());
  crosspromoHelper::allapps = read->apps;
  for (int i = 0; i < 3; ++i) {
    inappmodel m = crosspromoHelper::Model();
    EXPECT_EQ(m.Package, "com.maker.one");
    EXPECT_EQ(m.HeaderImage, "h");
    EXPECT_EQ(m.icon, "i");
  }
  EXPECT_EQ(crosspromoHelper::counter, 3);
  crosspromoHelper::reset();
}

TEST(CrossPromoReaderTest, TheArrayIsReadAsTheWrappedObjectWouldBe) {
  // Every body that is one JSON value reads the same as an array and inside {"apps": ...}.
  const char* bodies[] = {
      "[]",
      R"([{"Package": "a.b", "icon": "i", "HeaderImage": "h"}, {"Package": "c.d"}])",
      R"([{"Package": "a.b", "extra": {"deep": [1, 2]}, "icon": 7}])",  // unknown keys ignored, wrong type default
      R"({"Package": "a.b"})",
      R"(["a.b"])",
      "null",
      "42",
      R"("text")",
      "[1, 2",
      "",
      "[{\"Package\": \"\xff\xfe\"}]",  // invalid UTF-8
  };
  // Each literal is copied up to its first NUL, so the body with NUL bytes inside is put together
  // as a std::string and added separately.
  std::vector<std::string> all(std::begin(bodies), std::end(bodies));
  // Either side of the depth limit: an app holding 29 and 30 nested arrays.
  // A NUL byte ends the text for the JSON reader; what follows it must not be ignored.
  all.push_back(std::string(R"([{"Package": "a.b"}])") + std::string(4, '\0') + "garbage");
  // With n = 29 the body is 31 levels deep, counting the list and the app, and 32 once wrapped;
  // with n = 30 it is 32 and 33. Both readers must still agree, so the direct one has to judge the
  // depth as if the wrapping object were there.
  for (int n : {29, 30}) all.push_back("[{\"deep\": " + std::string(size_t(n), '[') + std::string(size_t(n), ']') + "}]");
  for (const std::string& body : all) {
    auto direct = CrossPromoReader::readAppList(body);
    auto wrapped = CrossPromoReader::readRootobj(std::string("{\"apps\":") + body + "}");
    // A body that both readers refuse counts as agreement, and the loop then moves on because
    // there are no apps to compare.
    ASSERT_EQ(direct.ok(), wrapped.ok()) << body;
    if (!direct.ok()) continue;
    ASSERT_EQ(direct->apps.size(), wrapped->apps.size()) << body;
    for (size_t i = 0; i < direct->apps.size(); ++i) {
      EXPECT_EQ(direct->apps[i].Package, wrapped->apps[i].Package) << body;
      EXPECT_EQ(direct->apps[i].icon, wrapped->apps[i].icon) << body;
    }
  }
  // Pasting text into text let a reply close the array and name a list of its own; one document cannot.
  const char* spliced = R"([], "apps": [{"Package": "com.evil"}])";
  // Wrapped, this text becomes one valid object with the key "apps" twice, so it reads without
  // error. On its own it is an array followed by more text, which is not one JSON value.
  EXPECT_TRUE(CrossPromoReader::readRootobj(std::string("{\"apps\":") + spliced + "}").ok());
  EXPECT_FALSE(CrossPromoReader::readAppList(spliced).ok());
  // Ten thousand nested arrays stop at the depth limit.
  EXPECT_FALSE(CrossPromoReader::readAppList(std::string(10000, '[') + std::string(10000, ']')).ok());
  EXPECT_FALSE(CrossPromoReader::readAdModel(std::string(10000, '[') + std::string(10000, ']')).ok());
}

TEST(CrossPromoReaderTest, TheSplashAppTakesItsKnownKeys) {
  auto full = CrossPromoReader::readAdModel(
      R"({"pakagenname": "com.maker.two", "header": "h", "icon": "i", "name": "Sky Raid", "bit": 1, "more": null})");
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full->pakagenname, "com.maker.two");
  EXPECT_EQ(full->name, "Sky Raid");
  EXPECT_EQ(full->bit, 1);
  // 99999999999 is above the largest 32-bit int, 2147483647. Only that field falls back to 0, and
  // the rest of the object is still read.
  auto partial = CrossPromoReader::readAdModel(R"({"pakagenname": "com.maker.two", "bit": 99999999999})");
  ASSERT_TRUE(partial.ok());
  EXPECT_EQ(partial->name, "");
  EXPECT_EQ(partial->bit, 0) << "a number outside int range is left at its default";
  EXPECT_FALSE(CrossPromoReader::readAdModel("[]").ok());
}

TEST(CrossPromoHelperTest, OnlyPackageIdentifiersGoIntoStoreAddresses) {
  for (const char* good : {"com.maker.game", "Game_2", "a"}) EXPECT_TRUE(crosspromoHelper::isPackageIdentifier(good)) << good;
  for (const char* bad : {"", "com.maker/../x", "a&b", "a b", "id=x?y", "a\nb", "caf\xc3\xa9", "com.maker.game#x"})
    EXPECT_FALSE(crosspromoHelper::isPackageIdentifier(bad)) << bad;
  EXPECT_FALSE(crosspromoHelper::isPackageIdentifier(std::string(256, 'a')));
}

// Three apps whose icons have different sizes, so the picture on the button tells which app it is.
class RotationTest : public CrossPromoTest {
 protected:
  // The base constructor has already started the server whose addresses image() builds. Only the
  // first app has a header picture, which matters for the panel, as it shows headers and not
  // icons.
  RotationTest() {
    replies.images = {{"one.png", pngBytes(10, 10)}, {"two.jpg", jpegBytes(20, 20)}, {"three.png", pngBytes(30, 30)},
                      {"wide.png", pngBytes(64, 32)}};
    replies.list = "[" + app("com.maker.one", image("one.png"), image("wide.png")) + "," +
                   app("com.maker.two", image("two.jpg")) + "," + app("com.maker.three", image("three.png")) + "]";
  }
  // Gives 0 when no picture is on the button, so it can be polled: 10 means the first app, 20 the
  // second and 30 the third.
  int shownSide(const std::string& path) {
    ImagePtr p = picture(path);
    return p ? p->width() : 0;
  }
};

TEST_F(RotationTest, ThreeAppsAreTakenOneTwoAtStartThreeAfterSevenSecondsAndOneAgainAfterFourteen) {
  // The first app's icon is slow: it would land after the second's and show an app a click does not open.
  replies.slow["one.png"] = 300;
  // Game time stands still while the test waits on the network; the rotation counts game seconds only.
  engine.setTimeScale(0);
  loadMenu({"icon"});
  EXPECT_FALSE(active("/Canvas/Icon/Button")) << "hidden until the list has arrived";
  // A component takes two apps as it starts, so a counter of 2 means the list has arrived and the
  // second app is the current one.
  until([] { return crosspromoHelper::counter == 2; });
  auto* icon = at("/Canvas/Icon")->getComponent<crossPromo_IconAd>();
  EXPECT_EQ(icon->model.Package, "com.maker.two");
  until([&] { return shownSide("/Canvas/Icon/Button") == 20; });
  EXPECT_TRUE(active("/Canvas/Icon/Button"));
  settle(0.5);  // the first icon's late reply has had time to come, and is not shown
  EXPECT_EQ(shownSide("/Canvas/Icon/Button"), 20);
  EXPECT_EQ(crosspromoHelper::counter, 2);

  engine.setTimeScale(1);
  // The steps add up to 6.9, 7.1, 13.9 and 14.1 game seconds, just before and just after the turns
  // at 7 and 14. The fourth app taken is at position 3, and 3 % 3 = 0 leads back to the first.
  engine.advanceGameTime(6.9);
  EXPECT_EQ(crosspromoHelper::counter, 2);
  engine.advanceGameTime(0.2);
  EXPECT_EQ(crosspromoHelper::counter, 3);
  EXPECT_EQ(icon->model.Package, "com.maker.three");
  engine.setTimeScale(0);
  until([&] { return shownSide("/Canvas/Icon/Button") == 30; });
  engine.setTimeScale(1);
  engine.advanceGameTime(6.8);
  EXPECT_EQ(crosspromoHelper::counter, 3);
  engine.advanceGameTime(0.2);
  EXPECT_EQ(crosspromoHelper::counter, 4);
  EXPECT_EQ(icon->model.Package, "com.maker.one");
  EXPECT_EQ(replies.listRequests.load(), 1);
}

TEST_F(RotationTest, ALaterComponentUsesTheSharedListAndPosition) {
  loadMenu({"icon"});
  until([] { return crosspromoHelper::counter == 2; });
  // The list is already held, so both components take their apps within the one frame that
  // loadMenu runs. They use positions 2 to 5, and the last one, 5 % 3 = 2, is com.maker.three on
  // the panel.
  loadMenu({"icon", "panel"});
  EXPECT_EQ(crosspromoHelper::counter, 6) << "each component takes two apps as it starts";
  EXPECT_EQ(replies.listRequests.load(), 1) << "no second list request";
  // The panel shows header pictures: its second app has none, so nothing is on it yet.
  EXPECT_EQ(at("/Canvas/Panel")->getComponent<crossPromo_pannel>()->model.Package, "com.maker.three");
  EXPECT_FALSE(active("/Canvas/Panel/Button"));
}

TEST_F(RotationTest, ClicksOpenTheShownAppsStorePageOnlyForAGoodPackage) {
  loadMenu({"icon", "panel"});
  auto* icon = at("/Canvas/Icon")->getComponent<crossPromo_IconAd>();
  auto* panel = at("/Canvas/Panel")->getComponent<crossPromo_pannel>();
  // The package is a good one, so the click is refused only because the list has not arrived, not
  // because of the name.
  panel->model.Package = "com.maker.one";
  panel->BannerClick();
  EXPECT_THAT(takeOpened(), IsEmpty()) << "a panel opens nothing before the list has arrived";
  // Two components taking two apps each. Waiting for this keeps the list's arrival from
  // overwriting the packages set below.
  until([] { return crosspromoHelper::counter == 4; });
  struct Case {
    const char* package;
    bool opens;
  };
  // Icon and panel both get the package, so a good one opens the same page twice and the others
  // open nothing. The record is emptied in each round, so no case sees the pages of another.
  for (const Case& c : {Case{"", false}, Case{"com.maker.two", true}, Case{"x\" & calc", false}}) {
    icon->model.Package = c.package;
    icon->BannerClick();
    panel->model.Package = c.package;
    panel->BannerClick();
    const auto opened = takeOpened();
    if (c.opens) EXPECT_THAT(opened, ElementsAre(std::string("https://store.example/details?id=") + c.package,
                                                 std::string("https://store.example/details?id=") + c.package));
    else EXPECT_THAT(opened, IsEmpty()) << c.package;
  }
}

TEST_F(RotationTest, ClosingRemovesThePromotionAndItsRotation) {
  loadMenu({"icon"});
  until([] { return crosspromoHelper::counter == 2; });
  // The click runs close on the promotion two levels up, so the whole Icon object goes and not
  // just its button. The 15 game seconds that follow would cover two turns, yet the counter stays
  // at 2.
  at("/Canvas/Icon/Button/Close")->getComponent<Button>()->Click();
  engine.frame();
  EXPECT_EQ(at("/Canvas/Icon"), nullptr);
  engine.advanceGameTime(15);
  EXPECT_EQ(crosspromoHelper::counter, 2);
}

TEST_F(RotationTest, APictureThatFailsLeavesTheOneShownBefore) {
  // The first picture has no entry in images and gets a 404, the second is good, and the third
  // always gets a 500. The turn after seven seconds therefore asks for a picture that fails while
  // the second is on the button.
  replies.list = "[" + app("com.maker.one", image("missing.png")) + "," + app("com.maker.two", image("two.jpg")) +
                 "," + app("com.maker.three", image("broken")) + "]";
  engine.setTimeScale(0);
  loadMenu({"icon"});
  until([&] { return shownSide("/Canvas/Icon/Button") == 20; });
  engine.setTimeScale(1);
  const std::string sprite = at("/Canvas/Icon/Button")->getComponent<UiImage>()->sprite;
  lines.clear();
  engine.advanceGameTime(7.2);
  untilLogged("not shown");
  EXPECT_EQ(shownSide("/Canvas/Icon/Button"), 20);
  EXPECT_EQ(at("/Canvas/Icon/Button")->getComponent<UiImage>()->sprite, sprite);
  EXPECT_TRUE(active("/Canvas/Icon/Button"));
}

TEST_F(CrossPromoTest, HostilePicturesLeaveTheButtonHiddenWithOneLogLine) {
  const std::string png = pngBytes(32, 32), jpeg = jpegBytes(32, 32);
  // Two files are cut in half, two claim 30000 x 30000 pixels, which is 900 million, and one is a
  // web page sent as a picture. The names huge, to-file and broken in the loop below are not
  // listed here because the fixture has fixed routes for them.
  replies.images = {{"half.png", png.substr(0, png.size() / 2)},
                    {"half.jpg", jpeg.substr(0, jpeg.size() / 2)},
                    {"vast.png", pngHeaderOnly(30000, 30000)},
                    {"vast.jpg", jpegClaiming(30000, 30000)},
                    {"page.png", "<html>moved</html>"}};
  for (const char* name : {"half.png", "half.jpg", "vast.png", "vast.jpg", "page.png", "huge", "to-file", "broken"}) {
    // Drops the list held from the round before; otherwise the menu would use it and never ask for
    // the one set below.
    crosspromoHelper::reset();
    lines.clear();
    // The second app is the one left on the button; both point at the same hostile picture.
    replies.list = "[" + app("com.maker.one", image(name)) + "," + app("com.maker.two", image(name)) + "]";
    loadMenu({"icon"});
    untilLogged("not shown");
    settle(0.2);
    EXPECT_FALSE(active("/Canvas/Icon/Button")) << name;
    EXPECT_EQ(picture("/Canvas/Icon/Button"), nullptr) << name;
    size_t count = 0;
    for (auto& l : lines) count += l.find("not shown") != std::string::npos;
    EXPECT_EQ(count, 1u) << name << ": one line for the picture asked for last";
  }
}

TEST_F(CrossPromoTest, HostileListRepliesLeaveThePromotionsHiddenAndTheFramesRunning) {
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  // The oversized body is a valid empty array padded with 307200 spaces, so only its length can
  // get it refused. The empty list with status 200 is the one good reply here, and it has to leave
  // the promotions hidden too.
  const std::vector<Case> cases = {
      {"500", "[]", 500},
      {"nested", std::string(10000, '[') + std::string(10000, ']'), 200},
      {"invalid UTF-8", "[{\"Package\": \"\xc3\x28\", \"icon\": \"x\"}]", 200},
      {"oversized", "[" + std::string(300u << 10, ' ') + "]", 200},
      {"spliced", R"([], "apps": [{"Package": "com.evil", "icon": "x"}])", 200},
      {"empty list", "[]", 200},
      {"not json", "<html>", 200},
  };
  for (const Case& c : cases) {
    crosspromoHelper::reset();
    lines.clear();
    {
      std::lock_guard lock(replies.mutex);
      replies.list = c.body;
      replies.listStatus = c.status;
    }
    const int before = replies.listRequests.load();
    loadMenu({"icon", "panel"});
    // An empty list is no error and logs nothing to wait for, so this case counts requests
    // instead: one from the icon and one from the panel, as neither finds a list to share.
    if (std::string(c.what) == "empty list") until([&] { return replies.listRequests.load() >= before + 2; });
    else untilLogged("app list not");
    for (int i = 0; i < 10; ++i) engine.frame();
    EXPECT_FALSE(active("/Canvas/Icon/Button")) << c.what;
    EXPECT_FALSE(active("/Canvas/Panel/Button")) << c.what;
    EXPECT_TRUE(crosspromoHelper::allapps.empty()) << c.what;
    EXPECT_EQ(crosspromoHelper::counter, 0) << c.what;
  }
}

TEST_F(CrossPromoTest, AServiceThatNeverAnswersOrRedirectsToAFileShowsNothing) {
  SilentServer silent;
  useApi(silent.url(""), 0.5);
  loadMenu({"icon", "splash"});
  // More than ten frames must pass during the waits below, which shows that a request without an
  // answer does not hold up the frame loop.
  const uint64_t frame = engine.clocks().frame;
  untilLogged("app list not loaded");
  untilLogged("splash app not loaded");
  EXPECT_GT(engine.clocks().frame, frame + 10);
  EXPECT_FALSE(active("/Canvas/Icon/Button"));
  EXPECT_FALSE(active("/Canvas/Splash/Header"));

  // A base address whose every request is redirected to a local file (the rest of the path is a query).
  useApi(server.url("/img/to-file?"));
  // The first half left the same message in lines, and without this the wait below would end at
  // once.
  lines.clear();
  loadMenu({"icon"});
  untilLogged("app list not loaded");
  EXPECT_FALSE(active("/Canvas/Icon/Button"));
}

TEST_F(CrossPromoTest, AnEmptyAddressSwitchesThePromotionsOff) {
  useApi("");
  loadMenu({"icon", "panel", "splash"});
  settle(0.3);
  // Counts what the server received, so this also catches a request whose reply was merely
  // ignored.
  EXPECT_EQ(replies.listRequests.load() + replies.splashRequests.load(), 0);
  for (const char* p : {"/Canvas/Icon/Button", "/Canvas/Panel/Button", "/Canvas/Splash/Header", "/Canvas/Splash/Name"})
    EXPECT_FALSE(active(p)) << p;
}

TEST_F(CrossPromoTest, TheSplashShowsItsAppAndOpensItsPage) {
  replies.images = {{"head.png", pngBytes(80, 40)}, {"icon.jpg", jpegBytes(16, 16)}};
  replies.splash = R"({"pakagenname": "com.maker.sky", "header": ")" + image("head.png") + R"(", "icon": ")" +
                   image("icon.jpg") + R"(", "name": "Sky Raid", "bit": 1})";
  loadMenu({"splash"});
  // The name stays hidden until the reply has been handled, not just until the scene has loaded.
  EXPECT_FALSE(active("/Canvas/Splash/Name"));
  until([&] { return picture("/Canvas/Splash/Icon") != nullptr; });
  EXPECT_EQ(picture("/Canvas/Splash/Header")->width(), 80);
  EXPECT_EQ(picture("/Canvas/Splash/Icon")->width(), 16);
  EXPECT_EQ(at("/Canvas/Splash/Name")->getComponent<Text>()->text, "Sky Raid");
  at("/Canvas/Splash")->getComponent<crossPromo_splashAd>()->BannerClick();
  EXPECT_THAT(takeOpened(), ElementsAre("https://store.example/details?id=com.maker.sky"));
  // Once shown, a later menu entry (back from a level) neither asks again nor shows it.
  loadMenu({"splash"});
  settle(0.3);
  EXPECT_EQ(replies.splashRequests.load(), 1);
  EXPECT_FALSE(active("/Canvas/Splash/Name"));
}

TEST_F(CrossPromoTest, ASplashWithoutANameOrPicturesShowsAnEmptyNameAndNoPictures) {
  // The header address is empty, the icon gets a 404 and the name is missing. The name object is
  // still switched on with an empty text, while both picture objects stay off and a click has no
  // package to open.
  replies.splash = R"({"pakagenname": "", "header": "", "icon": ")" + image("gone.png") + R"("})";
  loadMenu({"splash"});
  untilLogged("not shown");
  EXPECT_TRUE(active("/Canvas/Splash/Name"));
  EXPECT_EQ(at("/Canvas/Splash/Name")->getComponent<Text>()->text, "");
  EXPECT_FALSE(active("/Canvas/Splash/Header"));
  EXPECT_FALSE(active("/Canvas/Splash/Icon"));
  at("/Canvas/Splash")->getComponent<crossPromo_splashAd>()->BannerClick();
  EXPECT_THAT(takeOpened(), IsEmpty());
}

TEST_F(CrossPromoTest, TheNativePluginIsCalledOnceThroughThePlatform) {
  OS::takeRecord();
  auto errors = engine.scenes().loadText(R"({"objects": [{"name": "Native", "components": [{"type": "crosspromo_native"}]}]})",
                                         "native.scene.json");
  ASSERT_TRUE(errors.empty());
  // Two frames run, so a call made on every frame would be recorded twice and fail the check.
  engine.frame();
  engine.frame();
  EXPECT_THAT(OS::takeRecord().nativeCalls(), ElementsAre("com.vireo.custom.vireoapilib.ads.Call"));
}

}  // namespace
}  // namespace pd::test
