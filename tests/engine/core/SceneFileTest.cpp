/*
 * Checks that scene files load completely or not at all, and that scenes switch by name, index or
 * in the background. The first tests load broken texts and compare the errors. SceneListTest
 * writes two scenes and a list into a temporary folder, then switches between them at once, at the
 * next frame, or over several frames. SlowPreparer holds up the loading thread to show that frames
 * go on meanwhile. Failed loads must leave the running scene in place.
 */
#include "CoreFixture.h"

#include "engine/core/SceneFile.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace pd::test {
namespace {

TEST_F(CoreTest, ABadSceneReportsEveryErrorAndCreatesNothing) {
  // Gives the bad file a running scene that it must leave alone.
  ASSERT_TRUE(load(R"({"objects": [{"name": "Keep"}]})").empty());
  auto errors = load(R"({
    "objects": [
      {"name": "A", "layer": 40, "components": [{"type": "NoSuchType"}]},
      {"name": "B", "components": [{"type": "Recorder", "fields": {"value": "ten", "nope": 1, "target": "/Missing"}}]},
      {"nameo": "C"}
    ]
  })");
  std::vector<std::string> got;
  for (auto& e : errors) got.push_back(e.pointer + " " + e.reason);
  // The order is free, but the set must match exactly. The misspelt "nameo" yields two errors, one
  // for the unknown property and one for the missing name.
  EXPECT_THAT(got, ::testing::UnorderedElementsAre(
                       "/objects/0/layer layer must be 0 to 31",
                       "/objects/0/components/0/type unknown component type \"NoSuchType\"",
                       "/objects/1/components/0/fields/value expected a 32-bit integer, got \"ten\"",
                       "/objects/1/components/0/fields/nope \"Recorder\" has no field \"nope\"",
                       "/objects/1/components/0/fields/target no object at \"/Missing\"",
                       "/objects/2/nameo unknown property \"nameo\"", "/objects/2 an object needs a \"name\""));
  for (auto& e : errors) EXPECT_EQ(e.file, "test.scene.json");
  // Nothing of the bad file exists, and the scene before it is untouched.
  EXPECT_NE(at("/Keep"), nullptr);
  EXPECT_EQ(at("/A"), nullptr);
  // Keep has no components, so even one entry here would come from the refused scene.
  EXPECT_TRUE(journal().empty());
}

TEST_F(CoreTest, MalformedAndHostileFilesAreRefusedWithoutCrashing) {
  // The arrays are never closed, yet the expected reason is the nesting: depth is refused before
  // the parser reaches the missing end.
  std::string deep(200, '[');
  // The NUL case needs its explicit length of 42: 15 bytes of first document, the NUL, and 26
  // bytes behind it.
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {"{\"objects\": [", "parse"},
      {deep, "nesting"},
      {"[1, 2]", "a scene file is a JSON object"},
      // The JSON reader would stop at the NUL and quietly drop the rest of the file.
      {std::string("{\"objects\": []}\0{\"objects\": [{\"name\": 1}]}", 42), "NUL byte at offset 15"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"peer": "/A"}}]}], "extra": 1})",
       "unknown property"},
      {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "fields": {"peer": "/A"}}]}]})",
       "has no Recorder component"},
  };
  for (auto& c : cases) {
    auto errors = load(c.text);
    ASSERT_FALSE(errors.empty()) << c.text.substr(0, 60);
    bool found = false;
    // One text may yield several errors, so it is enough that one of them gives the expected
    // reason.
    for (auto& e : errors) found = found || e.reason.find(c.reason) != std::string::npos;
    EXPECT_TRUE(found) << c.reason << " in " << errors[0].reason;
  }
  // Objects nested beyond the limit.
  std::string nested = R"({"name": "N"})";
  // Forty wraps around the innermost object make 41 objects inside one another.
  for (int i = 0; i < 40; ++i) nested = R"({"name": "N", "children": [)" + nested + "]}";
  auto errors = load(R"({"objects": [)" + nested + "]}");
  ASSERT_FALSE(errors.empty());
}

class SceneListTest : public CoreTest {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("pd_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    write("menu.json", R"({"name": "Menu", "objects": [{"name": "MenuRoot"}]})");
    write("level.json", R"({"name": "Level", "objects": [{"name": "LevelRoot"}, {"name": "Music", "persistent": true}]})");
    // Position in the list is the scene index: Menu is 0 and Level is 1.
    write("scenes.json", R"({"scenes": [{"name": "Menu", "file": ")" + (dir / "menu.json").string() +
                             R"("}, {"name": "Level", "file": ")" + (dir / "level.json").string() + R"("}]})");
    ASSERT_TRUE(engine.scenes().loadList(dir / "scenes.json").empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::filesystem::path dir;
};

TEST_F(SceneListTest, LoadByIndexOrNameHappensAtTheNextFrame) {
  EXPECT_TRUE(engine.scenes().load("Level"));
  // load only notes the request; the old scene stays until the next frame.
  EXPECT_EQ(at("/LevelRoot"), nullptr);
  engine.frame();
  EXPECT_NE(at("/LevelRoot"), nullptr);
  EXPECT_EQ(engine.scenes().activeIndex(), 1);
  EXPECT_EQ(engine.scenes().activeName(), "Level");
  EXPECT_TRUE(engine.scenes().load(0));
  engine.frame();
  EXPECT_EQ(at("/LevelRoot"), nullptr);
  EXPECT_NE(at("/MenuRoot"), nullptr);
  EXPECT_NE(at("/Music"), nullptr);  // persistent
  // An unknown index or name is refused at the call, without waiting for a frame.
  EXPECT_FALSE(engine.scenes().load(7));
  EXPECT_FALSE(engine.scenes().load("Nowhere"));
}

TEST_F(SceneListTest, BackgroundLoadReportsProgressOverSeveralFramesThenSwitches) {
  // loadNow switches inside the call, so no frame is needed first.
  ASSERT_TRUE(engine.scenes().loadNow(0).empty());
  auto op = engine.scenes().loadAsync("Level");
  // Holds the finished load back, so the old scene stays until the test allows the switch.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    engine.frame();
    seen.push_back(op->progress);
  }
  // Progress rises by one step per frame and then waits at 0.9; the last tenth belongs to the
  // switch itself.
  EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
  EXPECT_NE(at("/MenuRoot"), nullptr);
  op->allowSceneActivation = true;
  engine.frame();
  engine.frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_NE(at("/LevelRoot"), nullptr);
}

// A system whose preparation waits until the test lets it go, and says what it was handed.
class SlowPreparer final : public System {
 public:
  std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
  std::string handed;
  ScenePreparer scenePreparer() const override {
    // The function captures a copy of the shared pointer and not the system, so the flag stays
    // valid for the loading thread by itself.
    return [release = release](const SceneDesc& scene) -> std::shared_ptr<const void> {
      while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return std::make_shared<const std::string>(scene.name);
    };
  }
  void usePrepared(std::shared_ptr<const void> prepared) override {
    // The type is lost on the way through const void, so this cast must name the same type that
    // scenePreparer makes.
    handed = *std::static_pointer_cast<const std::string>(prepared);
  }
};

TEST_F(SceneListTest, FramesGoOnWhileTheLoadingThreadWorksAndTheSwitchComesWhenItIsDone) {
  ASSERT_TRUE(engine.scenes().loadNow(0).empty());
  auto& slow = engine.addSystem(std::make_unique<SlowPreparer>());
  // Ties progress to the real state of the loading thread, which the held preparer keeps busy.
  engine.scenes().setBackgroundTiming(BackgroundTiming::FollowThread);
  auto op = engine.scenes().loadAsync("Level");
  // If a frame waited for the preparer this loop would never end, since release is set only after
  // it.
  for (int i = 0; i < 50; ++i) engine.frame();
  EXPECT_FALSE(op->isDone);
  EXPECT_LT(op->progress, 0.9f);
  EXPECT_NE(at("/MenuRoot"), nullptr);
  *slow.release = true;
  // The bound turns a load that never finishes into a failed check instead of an endless loop.
  for (int i = 0; i < 5000 && !op->isDone; ++i) {
    engine.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(at("/LevelRoot"), nullptr);
  // The preparer's result, the scene name, came back from the loading function to the system.
  EXPECT_EQ(slow.handed, "Level");
}

TEST_F(SceneListTest, ABrokenFileLoadedInTheBackgroundFailsAndTheSceneStays) {
  ASSERT_TRUE(engine.scenes().loadNow(0).empty());
  // The list was read in SetUp, so the change is noticed only when the scene file itself is
  // loaded.
  write("level.json", R"({"objects": [{"name": 3}]})");
  auto op = engine.scenes().loadAsync("Level");
  for (int i = 0; i < 5; ++i) engine.frame();
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->errors.at(0).file.find("level.json"), std::string::npos);
  EXPECT_NE(at("/MenuRoot"), nullptr);
}

TEST_F(SceneListTest, ABrokenSceneFileLeavesTheCurrentSceneRunning) {
  ASSERT_TRUE(engine.scenes().loadNow(0).empty());
  write("level.json", R"({"objects": [{"name": 3}]})");
  auto errors = engine.scenes().loadNow(1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].file.find("level.json"), std::string::npos);
  EXPECT_NE(at("/MenuRoot"), nullptr);
  // The name must stay as well as the objects, so a failed load may not touch either.
  EXPECT_EQ(engine.scenes().activeName(), "Menu");
}

}  // namespace
}  // namespace pd::test

namespace pd::test {
namespace {

TEST_F(CoreTest, AListSetInCodeIsNotReplacedByTheContentList) {
  // The named file need not exist: neither setting the list nor looking up an entry needs it.
  engine.scenes().setList({{0, "Only", "nowhere.json"}});
  ASSERT_NE(engine.scenes().entry("Only"), nullptr);
  EXPECT_EQ(engine.scenes().list().size(), 1u);
}

}  // namespace
}  // namespace pd::test
