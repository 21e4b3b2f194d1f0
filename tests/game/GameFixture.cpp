/*
 * Builds a playable scene as JSON text, writes it to disk and has a real engine load it, so tests
 * can drive the gameplay code through scene paths. The constructor writes a scene list whose entry
 * 3 names the gameplay file, and loadScene() fills that file in and loads it. startLevel() ties
 * the steps together: it clears surviving objects, stores the selected level, builds the scene
 * with gameplayScene(), loads it and runs one frame. After that the helpers read or poke objects
 * by path. The store, the ad messages and the gameplay statics outlive a test, so the constructor
 * resets them.
 */
#include "GameFixture.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/TerroristAI.h"
#include "game/mission/GameplayController.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pd::test {

using nlohmann::json;
using namespace scene_json;

// Built on first use and shared by the probes. It outlives each test's engine, so the GameTest
// constructor empties it.
std::vector<std::string>& adMessages() {
  static std::vector<std::string> m;
  return m;
}

// Each op carries its method's own name, so a message sent by that name ends up as one entry in
// adMessages().
PD_REGISTER(AdsProbe) {
  r.op("LoadAd", &AdsProbe::LoadAd)
      .op("ShowAd", &AdsProbe::ShowAd)
      .op("ShowAdNonFB", &AdsProbe::ShowAdNonFB)
      .op("LoadAd_Rewards", &AdsProbe::LoadAd_Rewards)
      .op("ShowAd_Reward", &AdsProbe::ShowAd_Reward)
      .op("HandleShowResult", &AdsProbe::HandleShowResult)
      .op("showBanner", &AdsProbe::showBanner)
      .op("hideBanner", &AdsProbe::hideBanner);
}

// Makes the restart flag reachable by name as a registered field, besides the restarting()
// override that reads the same member.
PD_REGISTER(FakeKit) { r.field("isRestarting", &FakeKit::isRestarting); }

namespace {
// `obj("A", {comp("Text")})`: with one element, clang reads the braces as a copy of that element where GCC
// builds a list of one, so a lone component or child is made a list here whichever compiler built it.
json listOf(json j) { return j.is_array() || j.is_null() ? j : json::array({std::move(j)}); }
}  // namespace

json obj(const std::string& name, json components, json children) {
  components = listOf(std::move(components));
  children = listOf(std::move(children));
  json o = {{"name", name}};
  // A {} argument arrives as null, passes listOf() unchanged and counts as empty like an empty
  // array, so either way the key is left out.
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}
// The fields key is written even when there are none: comp("Text") gives type "Text" with an empty
// object.
json comp(const std::string& type, json fields) { return {{"type", type}, {"fields", fields}}; }

namespace {

// The process id in the name keeps test programs that run at the same time from overwriting each
// other's scene files. The static is set up once, so the tests of one process share the directory.
std::filesystem::path sceneDir() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("pd_game_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

// Objects refer to each other by absolute path, such as /HUD/Cash. The compiler does not check
// these strings, so renaming an object here means changing each path that names it, in the tests
// too.
json gameplayScene(const std::vector<LevelSpec>& levels, bool withAds, bool withSound) {
  json catalogue = json::array();
  json layouts = json::array();
  json designs = json::array();
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelSpec& l = levels[i];
    // Catalogue, layouts and designs each gain one entry per pass, so index i means the same level
    // in all three.
    catalogue.push_back({{"objective", "Clear sector " + std::to_string(i)},
                         {"reward", l.reward},
                         {"target", l.target},
                         {"isSniperLevel", l.sniper}});
    std::string root = "Level" + std::to_string(i);
    json children = json::array();
    // Layouts stand 10 units apart along x: level 1 starts at (10, 0, 5).
    children.push_back({{"name", "Start"}, {"position", {float(i) * 10, 0, 5}}});
    // The terrorists stand in a row one unit apart, 55 units further along z than the start. T1 of
    // level 1 is at (11, 0, 60) and has the path /Levels/Level1/T1. With a count of zero the
    // layout holds just its start.
    for (int t = 0; t < l.terrorists; ++t)
      children.push_back({{"name", "T" + std::to_string(t)},
                          {"tag", "terrorist"},
                          {"position", {float(i) * 10 + float(t), 0, 60}},
                          {"components", {comp("TerroristAI")}}});
    layouts.push_back(obj(root, {}, children));
    // These paths hold because the layouts are added below as children of the root object
    // "Levels".
    designs.push_back({{"PlayerStartPose", "/Levels/" + root + "/Start"}, {"LevelObj", "/Levels/" + root}});
  }

  // The keys are plain strings, odd spellings included, so a typing slip here gets past the
  // compiler.
  json controller = {
      {"BloodImg", "/HUD/Blood"},          {"CashTExt", "/HUD/Cash"},
      {"Alive", "/HUD/Alive"},             {"Kills", "/HUD/Kills"},
      {"TotalKills", "/Panels/Complete/TotalKills"},
      {"enimiDeadReward", "/HUD/KillReward"}, {"gamePlayReward", "/HUD/Reward"},
      {"TargetTxt", "/HUD/Target"},        {"PlayerHealthBar", "/HUD/Health"},
      {"Player", "/Player"},               {"_levelObjectivePanel", "/Panels/Objective"},
      {"_levelComplete", "/Panels/Complete"}, {"_levelFailed", "/Panels/Failed"},
      {"_levelPaused", "/Panels/Pause"},   {"AllLevels", designs},
      {"joyStick", "/Controls/Joystick"},  {"ZoomBtn", "/Controls/Zoom"},
      {"fireBtn", "/Controls/Fire"},       {"jumpBtn", "/Controls/Jump"},
      {"ChangeWeaponbtn", "/Controls/Weapon"}, {"granadeBtn", "/Controls/Grenade"},
      {"SwipeTouch", "/Prompts/Swipe"},    {"PressFire", "/Prompts/Fire"},
      {"PressZoom", "/Prompts/Zoom"},      {"ChangeWeapon", "/Prompts/Weapon"},
      {"PressJump", "/Prompts/Jump"},      {"PressGrenade", "/Prompts/Grenade"},
      {"untaughtControls", {"/Controls/Crouch"}}};
  // The Hit object is built under the player either way. Without sound, what is missing is the
  // controller's link to it.
  if (withSound) controller["BulletHit"] = "/Player/Hit";

  json objects = json::array();
  // The extra braces make Missions a list of one mission, which holds the whole catalogue as its
  // Levels.
  objects.push_back(obj("Catalogue", {comp("GameData", {{"Missions", {{{"name", "Desert Storm"},
                                                                      {"description", "Take the city back"},
                                                                      {"Levels", catalogue}}}}})}));
  // Both objects carry the same probe type. note() puts the object's name in front, so
  // "AdsController.ShowAd" and "BannerController.showBanner" can be told apart.
  if (withAds) {
    objects.push_back(obj("AdsController", {comp("AdsProbe")}));
    objects.push_back(obj("BannerController", {comp("AdsProbe")}));
  }
  // The two audio paths point at this object's own children, a looping source and a one-shot
  // source.
  if (withSound)
    objects.push_back(obj("Sound",
                          {comp("SoundController", {{"menuMusic", "music_menu"},
                                                    {"ingameMusic", "music_ingame"},
                                                    {"btnClickSound", "click"},
                                                    {"rewardSound", "reward"},
                                                    {"gameOverMusic", "game_over"},
                                                    {"gameComplete", "level_complete"},
                                                    {"audioLoop", "/Sound/Loop"},
                                                    {"audioPlayOneShoot", "/Sound/OneShot"}})},
                          {obj("Loop", {comp("AudioSource", {{"loop", true}})}), obj("OneShot", {comp("AudioSource")})}));
  objects.push_back(obj("Game", {comp("GameManager"), comp("GameplayController", controller)}));
  // The fake kit and the input bridge share the player object. The look pad's MouseLook path also
  // leads here, which is how swipes reach the FakeKit.
  objects.push_back(obj("Player",
                        {comp("FakeKit"), comp("InputControl", {{"Joystick", "/Controls/Joystick"},
                                                                {"ItemPickUpObj", "/HUD/PickUp"},
                                                                {"ItemInfoTxt", "/HUD/PickUp/Info"}})},
                        {obj("Hit", {comp("AudioSource", {{"clip", "hit"}})})}));
  // Blood, KillReward and PickUp start switched off. PickUp's label keeps its own flag on, so
  // switching on the parent is enough to show both.
  objects.push_back(obj("HUD", {}, {text("Alive"), text("Kills"), text("Cash"), text("Reward"), text("Target"),
                                    obj("Health", {comp("Image")}), inactive(obj("Blood", {comp("Image")})),
                                    inactive(obj("KillReward")), inactive(obj("PickUp", {}, {text("Info")}))}));
  // The objective panel alone starts switched on. On the complete and failed panels the buttons
  // wired as Button1 and Button2 start uninteractable, except where the note below says otherwise,
  // and the pause slider reports its changes to the panel through the updateSliderValue op.
  objects.push_back(obj(
      "Panels", {},
      {obj("Objective",
           {comp("LevelObjective", {{"_objectiveTxt", "/Panels/Objective/Text"},
                                    {"_rewardTxt", "/Panels/Objective/Reward"},
                                    {"CloseBtn", "/Panels/Objective/Close"}})},
           {text("Text"), text("Reward"), button("Close")}),
       inactive(obj("Complete",
                    {comp("LevelComplete", {{"CashReward", "/Panels/Complete/Cash"},
                                            {"Button1", "/Panels/Complete/Continue"},
                                            {"Button2", "/Panels/Complete/Replay"}})},
                    {text("Cash"), text("TotalKills"), button("Continue", false), button("Replay", false),
                     button("Home")})),  // authored ready, as a careless scene might
       inactive(obj("Failed",
                    {comp("LevelFailed", {{"CashReward", "/Panels/Failed/Cash"},
                                          {"Button1", "/Panels/Failed/Home"},
                                          {"Button2", "/Panels/Failed/Replay"}})},
                    {text("Cash"), button("Home", false), button("Replay", false)})),
       inactive(obj("Pause",
                    {comp("LevelPause", {{"SenSlider", "/Panels/Pause/Slider"}, {"senTxt", "/Panels/Pause/Sen"}})},
                    {obj("Slider", {comp("Slider", {{"minValue", 1}, {"maxValue", 10},
                                                    {"onValueChanged", {{{"target", "/Panels/Pause"},
                                                                         {"op", "updateSliderValue"}}}}})}),
                     text("Sen")}))}));
  // The look pad holds both the pad that collects swipes and the relay that hands them to the
  // player, so the relay's touchPad path names its own object.
  objects.push_back(obj("Controls", {}, {obj("Joystick", {comp("Joystick")}),
                                         obj("LookPad", {comp("TouchPad"), comp("DragHandeler", {{"touchPad", "/Controls/LookPad"},
                                                                                                 {"MouseLook", "/Player"}})}),
                                         button("Zoom"), button("Fire"),
                                         button("Jump"), button("Weapon"), button("Grenade"), button("Crouch")}));
  objects.push_back(obj("Prompts", {}, {inactive(obj("Swipe")), inactive(obj("Fire")), inactive(obj("Zoom")),
                                        inactive(obj("Weapon")), inactive(obj("Jump")), inactive(obj("Grenade"))}));
  objects.push_back(obj("Levels", {}, layouts));
  return {{"name", "GamePlay"}, {"objects", objects}};
}

// The engine member is declared before the audio reference, so it is already built when the audio
// system is installed into it.
GameTest::GameTest() : audio(AudioSystem::install(engine)) {
  prefs().DeleteAll();
  adMessages().clear();
  log::clearCaptured();
  // These are static members, so values left by an earlier test would leak into this one.
  GameplayController::updateCall = false;
  GameplayController::deadCounter = 0;
  GameplayController::touchPressed = false;
  GameplayController::noAcess = false;
  GameplayController::next = false;
  TerroristAI::Mykills = 0;
  TerroristAI::giveReward = false;
  std::ofstream(sceneDir() / "empty.json") << R"({"name": "Empty", "objects": [{"name": "MenuRoot"}]})";
  json list = json::array();
  // The position in this list is the number a scene is loaded by. Entry 3 gets a file of its own,
  // while the other four share the empty one. The first pair spells out the type that the braces
  // after it take on.
  for (auto [i, name] : {std::pair{0, "Splash"}, {1, "Menu"}, {2, "CutScene"}, {3, "GamePlay"}, {4, "Loading 1"}})
    list.push_back({{"name", name}, {"file", (sceneDir() / (i == 3 ? "gameplay.json" : "empty.json")).string()}});
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before loadList() opens the file.
  std::ofstream(sceneDir() / "scenes.json") << json{{"scenes", list}}.dump();
  // A fatal assertion cannot be used in a constructor, so each load error is recorded as a plain
  // failure and the test still runs.
  for (auto& e : engine.scenes().loadList(sceneDir() / "scenes.json")) ADD_FAILURE() << e.describe();
}

// Clears the store again, so that tests which do not use this fixture do not find its values.
GameTest::~GameTest() { prefs().DeleteAll(); }

void GameTest::loadScene(const json& scene) {
  std::ofstream(sceneDir() / "gameplay.json") << scene.dump();
  // 3 is the place of "GamePlay" in the list that the constructor wrote.
  auto errors = engine.scenes().loadNow(3);
  for (auto& e : errors) ADD_FAILURE() << e.describe();
}

void GameTest::startLevel(const std::vector<LevelSpec>& levels, int selected, bool withAds, bool withSound,
                          bool keepPersistent) {
  if (!keepPersistent) {
    // A new catalogue or sound controller only takes over once the surviving ones are gone.
    for (SceneObject* root : std::vector<SceneObject*>(engine.world().roots()))
      if (root->persistent()) engine.world().destroy(root);
    // Runs after the destroys and before the new scene is written. On a second startLevel() in one
    // test, this frame still belongs to the old scene.
    frames(1);
  }
  // Stored before the load, so the level choice is in place by the time the scene's objects start.
  prefs().SetInt("SelectedLevel", selected);
  json scene = gameplayScene(levels, withAds, withSound);
  // The extras are not cleared afterwards, so a test that starts several levels gets them in each
  // one.
  for (auto& o : extraObjects) scene["objects"].push_back(o);
  loadScene(scene);
  frames(1);
}

// A missing object is a failure as well as false, so a mistyped path cannot pass as an inactive
// object.
bool GameTest::active(const std::string& path) {
  SceneObject* o = at(path);
  EXPECT_NE(o, nullptr) << path;
  return o && o->activeInHierarchy();
}

// A missing object and a missing Text component are reported alike, and the empty result lets the
// test carry on.
std::string GameTest::text(const std::string& path) {
  SceneObject* o = at(path);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  EXPECT_NE(t, nullptr) << path;
  return t ? t->text : "";
}

bool GameTest::interactable(const std::string& path) {
  SceneObject* o = at(path);
  Button* b = o ? o->getComponent<Button>() : nullptr;
  EXPECT_NE(b, nullptr) << path;
  return b && b->interactable;
}

// The path must lead to an object with a TerroristAI. A fatal assertion here ends this helper but
// not the test that called it.
void GameTest::kill(const std::string& path) {
  SceneObject* o = at(path);
  ASSERT_NE(o, nullptr) << path;
  ASSERT_TRUE(o->getComponent<TerroristAI>()->call("Hit", Arg{1000.0f}));
}

// Needs a current health receiver, so a scene that provides one must be loaded first.
void GameTest::healthReport(float hp) {
  auto* receiver = HealthReceiver::current();
  ASSERT_NE(receiver, nullptr);
  receiver->setPlayerHealth(hp);
}

// Lines that do not match are taken as well. To look for two needles in the same output, call once
// with a text common to both and sort the result.
std::vector<std::string> GameTest::logged(const std::string& needle) {
  std::vector<std::string> out;
  for (auto& line : log::takeLines())
    if (line.find(needle) != std::string::npos) out.push_back(line);
  return out;
}

std::vector<std::string> GameTest::sounds() const {
  std::vector<std::string> out;
  for (const auto& r : audio.playedLog()) out.push_back(std::string(PlayRecord::kindName(r.kind)) + " " + r.clip);
  return out;
}

void GameTest::frames(int n) {
  for (int i = 0; i < n; ++i) engine.frame();
}

}  // namespace pd::test
