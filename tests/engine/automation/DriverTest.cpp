/*
 * Runs the driver's text commands against small scenes and compares the printed answers, from
 * object lookup and field access to time, preferences, widgets and scene loading. Most tests load
 * kScene and send single lines through the fixture's run(); two feed a whole stream to
 * DriverSession to check its output and return value as well. Each test starts with a fresh
 * engine, store and driver, but inside a test the lines build on one another, so expected counts
 * and frame numbers depend on the order of the lines before them.
 */
#include "DriverFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/automation/DriverSession.h"
#include "engine/automation/WidgetCommands.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace pd::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A small level: a root with a tagged child, a hidden branch, and probes to find by type.
const char* kScene = R"({"name": "Yard", "objects": [
  {"name": "World", "children": [
    {"name": "Gate", "tag": "Exit", "children": [{"name": "Lamp"}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Deep", "components": [{"type": "Probe", "fields": {"count": 99}}]}]},
    {"name": "Guard", "position": [1, 2.5, -3], "components": [
      {"type": "Probe", "fields": {"count": 7, "speed": 0.1, "label": "3.0", "armed": true, "target": "/World/Gate",
                                   "phase": "Completed", "offset": [0.5, 0, 4.27],
                                   "spawns": [{"who": "a b", "delay": 1.5}]}},
      {"type": "Echo"}],
     "children": [{"name": "Head"}]}
  ]},
  {"name": "Play Button"}
]})";

// Each path is resolved by writing it to Guard's target reference and printing that reference
// back. A leading slash walks down from the roots and reaches hidden objects too; a bare name,
// @Type and #tag find active objects only, and a further /Name steps down to a child.
TEST_F(DriverTest, PathsReachObjectsByRootNameTypeAndTag) {
  load(kScene);
  struct Case {
    std::string path;
    std::string answer;
  } cases[] = {
      {"/World/Gate/Lamp", "ok \"/World/Gate/Lamp\""},
      {"/World/Hidden/Deep", "ok \"/World/Hidden/Deep\""},  // absolute paths reach hidden objects
      {"Lamp", "ok \"/World/Gate/Lamp\""},
      {"Guard/Head", "ok \"/World/Guard/Head\""},
      {"@Probe", "ok \"/World/Guard\""},  // the hidden probe is skipped
      {"@Probe/Head", "ok \"/World/Guard/Head\""},
      {"#Exit/Lamp", "ok \"/World/Gate/Lamp\""},
      {"\"/Play Button\"", "ok \"/Play Button\""},
      {"Deep", "error: no active object named \"Deep\""},
      {"/World/Nope", "error: no object at /World/Nope"},
      {"@Nope", "error: unknown component type \"Nope\""},
      {"@Echo/Nope", "error: no object \"Nope\" under /World/Guard"},
      {"#Boss", "error: no active object tagged \"Boss\""},
  };
  for (auto& c : cases) {
    // `set` of a reference goes through the same lookup, and `field` prints the path it found.
    std::string got = run("set /World/Guard Probe target " + c.path);
    // When the set is refused, got keeps the error text, which is what the failing cases compare.
    if (got == "ok") got = run("field /World/Guard Probe target");
    EXPECT_EQ(got, c.answer) << c.path;
  }
  // Head is given no position in the scene, so this is the one it takes from its parent Guard.
  EXPECT_EQ(run("position @Probe/Head"), "ok [1,2.5,-3]");
  EXPECT_EQ(run("active /World/Hidden/Deep"), "ok true");  // its own flag; dump tells who hides it
  EXPECT_THAT(run("dump /World/Hidden"), HasSubstr(R"({"name":"Deep","active":true,"hiddenByParent":true)"));
}

TEST_F(DriverTest, ShowHideAndCountSeeActiveObjectsOnly) {
  load(kScene);
  EXPECT_EQ(run("count @Probe"), "ok 1");  // the probe under the hidden branch is not counted
  EXPECT_EQ(run("show /World/Hidden"), "ok");
  EXPECT_EQ(run("count @Probe"), "ok 2");
  // Hidden stands before Guard among World's children, so @Probe now means Deep with its 99 and no
  // longer Guard with its 7.
  EXPECT_EQ(run("expect field @Probe Probe count = 99"), "ok");  // now the first in tree order
  EXPECT_EQ(run("hide #Exit"), "ok");
  // Gate carries the tag and is now hidden, so nothing active matches it. Lamp drops out on the
  // next line because its parent is hidden, though its own flag was not changed.
  EXPECT_EQ(run("count #Exit"), "ok 0");
  EXPECT_EQ(run("count Lamp"), "ok 0");
  EXPECT_EQ(run("active /World/Gate"), "ok false");
  EXPECT_EQ(run("count @Nope"), "error: unknown component type \"Nope\"");
  EXPECT_EQ(run("count /World"), "error: usage: count @Type|#tag|NAME");
}

// Text prints in quotes, which keeps the label "3.0" apart from a number, and an enum prints as
// its name. In a record delay comes before who, although it is registered second.
TEST_F(DriverTest, FieldsPrintInTheSharedAnswerForm) {
  load(kScene);
  struct Case {
    std::string field;
    std::string answer;
  } cases[] = {
      {"count", "ok 7"},
      {"speed", "ok 0.1"},
      {"label", "ok \"3.0\""},
      {"armed", "ok true"},
      {"target", "ok \"/World/Gate\""},
      {"phase", "ok \"Completed\""},
      {"offset", "ok [0.5,0,4.27]"},
      {"spawns", "ok [{\"delay\":1.5,\"who\":\"a b\"}]"},
      {"nope", "error: Probe has no field \"nope\""},
  };
  for (auto& c : cases) EXPECT_EQ(run("field Guard Probe " + c.field), c.answer) << c.field;
  EXPECT_EQ(run("field Guard Nope count"), "error: unknown component type \"Nope\"");
  EXPECT_EQ(run("field Gate Probe count"), "error: /World/Gate has no Probe component");
  // A destroyed target reads as empty.
  engine.world().destroy(engine.world().findPath("/World/Gate"));
  // The destroy takes effect with the frame, so the reference is read only after one has passed.
  engine.frame();
  EXPECT_EQ(run("field Guard Probe target"), "ok null");
}

TEST_F(DriverTest, SetWritesFieldsAndRefusesBadValuesWithoutTouchingThem) {
  load(kScene);
  EXPECT_EQ(run("set Guard Probe count 12"), "ok");
  EXPECT_EQ(run("set Guard Probe label two words"), "ok");  // bare text runs to the end of the line
  EXPECT_EQ(run("set Guard Probe phase \"Running\""), "ok");
  EXPECT_EQ(run("set Guard Probe target null"), "ok");
  // The second record gives no delay and so gets the default 0, as the next line checks.
  EXPECT_EQ(run("set Guard Probe spawns [{\"who\": \"x = y\", \"delay\": 2}, {\"who\": \"z\"}]"), "ok");
  // The expected value contains " = " itself, so the line has to be split at the first one,
  // outside the quotes.
  EXPECT_EQ(run("expect field Guard Probe spawns = [{\"delay\": 2, \"who\": \"x = y\"}, {\"delay\": 0, \"who\": \"z\"}]"), "ok");
  EXPECT_EQ(run("expect field Guard Probe label = \"two words\""), "ok");
  EXPECT_EQ(run("expect field Guard Probe phase = \"Running\""), "ok");
  EXPECT_EQ(run("expect field Guard Probe target = null"), "ok");

  EXPECT_THAT(run("set Guard Probe count ten"), StartsWith("error: expected a 32-bit integer"));
  EXPECT_THAT(run("set Guard Probe phase \"Dead\""), StartsWith("error: expected one of Waiting, Running, Completed"));
  EXPECT_THAT(run("set Guard Probe spawns [{\"who\": 1}]"), StartsWith("error: expected a string"));
  // Still 12, and below still the same two records: a value that fails to convert, even deep
  // inside an array, must leave the whole field as it was.
  EXPECT_EQ(run("field Guard Probe count"), "ok 12");
  EXPECT_EQ(run("field Guard Probe spawns"), "ok [{\"delay\":2,\"who\":\"x = y\"},{\"delay\":0,\"who\":\"z\"}]");
  // Columns count from 1: "set Guard Probe spawns " takes 23 characters, so the bracket left open
  // is in column 24.
  EXPECT_EQ(run("set Guard Probe spawns [{\"who\": \"a\"}"), "error: unbalanced brackets or quotes from column 24");
}

// No scene is loaded, since a static field needs no object. The first answer relies on the fixture
// setting shared back to 0, because the value would otherwise carry over from an earlier test in
// the same process.
TEST_F(DriverTest, ClassWideFieldsUseADashForThePath) {
  EXPECT_EQ(run("field - Probe shared"), "ok 0");
  EXPECT_EQ(run("set - Probe shared 5"), "ok");
  EXPECT_EQ(Probe::shared, 5);
  EXPECT_EQ(run("field - Probe shared"), "ok 5");
  EXPECT_EQ(run("set - Probe shared 1.5"), "error: cannot set Probe.shared to 1.5");
  // count belongs to each probe, so without an object there is nothing to read.
  EXPECT_EQ(run("field - Probe count"), "error: Probe has no class-wide field \"count\"");
}

TEST_F(DriverTest, CallSendsAMessageToEveryReceiverAndAnswersItsResult) {
  load(kScene);
  // Guard has both a Probe and an Echo, and both must receive this: the probe's count goes from 7
  // to 8 and heard from 0 to 1.
  EXPECT_EQ(run("call Guard Bump"), "ok");
  EXPECT_EQ(engine.world().findPath("/World/Guard")->getComponent<Echo>()->heard, 1);
  struct Case {
    std::string line;
    std::string answer;
  } cases[] = {
      {"call Guard Add 5", "ok"},
      {"call Guard Total", "ok 130"},  // (7 + 1 + 5) * 10
      {"call Guard Half 3", "ok 1.5"},  // an int word fits a float argument
      {"call Guard Rename \"x y\"", "ok"},
      {"field Guard Probe label", "ok \"x y\""},
      {"call Guard Add 2.5", "error: Probe.Add takes an int, got 2.5"},
      {"call Guard Add abc", "error: Probe.Add takes an int, got abc"},
      {"call Guard Fly", "error: no operation \"Fly\" on /World/Guard"},
      {"call Nobody Bump", "error: no active object named \"Nobody\""},
      {"call Guard Add 1 2", "error: usage: call PATH OPERATION [ARG]"},
  };
  // The cases run in order on the same probe, so moving a line that changes count or label would
  // change later answers.
  for (auto& c : cases) EXPECT_EQ(run(c.line), c.answer) << c.line;
  // An operation that removes its own object: the answer still comes, and the object is gone next frame.
  EXPECT_EQ(run("call Guard Vanish"), "ok");
  EXPECT_EQ(run("frames 1"), "ok");
  EXPECT_EQ(run("call Guard Bump"), "error: no active object named \"Guard\"");
}

// The frame numbers follow from 60 frames to a real second. At timescale 0.5 a game second takes
// two real ones, so wait 1 adds 120 frames to the first 3 and gives 123; realwait 0.5 adds 30 more
// for 153, even while game time stands still.
TEST_F(DriverTest, TimeAdvancesByFramesGameTimeAndRealTime) {
  load(kScene);
  EXPECT_EQ(run("frames 3"), "ok");
  EXPECT_EQ(run("time frame"), "ok 3");
  EXPECT_EQ(run("timescale 0.5"), "ok 0.5");
  EXPECT_EQ(run("wait 1"), "ok");
  EXPECT_EQ(run("time frame"), "ok 123");
  EXPECT_EQ(run("timescale 0"), "ok 0");
  EXPECT_EQ(run("wait 1"), "error: game time is paused (timescale 0); use realwait or frames");
  EXPECT_EQ(run("realwait 0.5"), "ok");
  EXPECT_EQ(run("time frame"), "ok 153");
  // 3 / 60 + 120 * 0.5 / 60 = 0.05 + 1 = 1.05 seconds.
  EXPECT_EQ(run("expect time game = 1.05"), "ok");  // 3 frames at 1 and 120 at 0.5; paused since
  for (const char* bad : {"frames -1", "frames x", "frames 1e3", "wait nan", "wait -2", "realwait 1e9", "timescale -1"})
    EXPECT_THAT(run(bad), StartsWith("error: ")) << bad;
  EXPECT_EQ(run("timescale 0.0000001"), "ok 1e-07");
  // At this scale ten game seconds would need 10 / 0.0000001 * 60, or six billion frames, so the
  // wait is refused instead of being run.
  EXPECT_THAT(run("wait 10"), HasSubstr("would take more than"));
}

TEST_F(DriverTest, PrefsRoundTripWithTypedDefaultsAndSurviveQuit) {
  struct Case {
    std::string line;
    std::string answer;
  } cases[] = {
      {"pref get int TotalCash", "ok 0"},
      {"pref get float SensAim", "ok 0"},
      {"pref get float SensAim 3", "ok 3"},
      {"pref get text Tutorial", "ok \"\""},
      {"pref has TotalCash", "ok false"},
      {"pref set int TotalCash 115", "ok"},
      {"pref set float SensAim 4.27", "ok"},
      {"pref set text Tutorial \"Not Done\"", "ok"},
      {"pref get int TotalCash", "ok 115"},
      {"pref get float SensAim", "ok 4.27"},
      {"pref get text Tutorial", "ok \"Not Done\""},
      {"pref get int Tutorial", "ok 0"},  // asked as another type: the default
      {"pref has Tutorial", "ok true"},
      {"pref set int TotalCash 99999999999", "error: not a 32-bit integer: 99999999999"},
      {"pref set int TotalCash 1.5", "error: not a 32-bit integer: 1.5"},
      {"pref set float SensAim fast", "error: not a number: fast"},
      {"pref set bool Flag 1", "error: a store value is int, float or text, not \"bool\""},
      {"pref set int TotalCash", "error: usage: pref set int KEY VALUE"},
      {"pref frob x", "error: usage: pref get int/float/text KEY [DEFAULT] | pref set int/float/text KEY VALUE | pref has KEY | pref delete KEY"},
      {"pref set int skip 1", "ok"},
      {"pref delete skip", "ok"},
      {"pref has skip", "ok false"},
  };
  // One store serves all the cases in order: the first reads see it empty, and the refused writes
  // must leave 115 in place for the check after reopening.
  for (auto& c : cases) EXPECT_EQ(run(c.line), c.answer) << c.line;
  EXPECT_EQ(run("quit"), "ok");
  EXPECT_TRUE(driver.finished());
  // What quit committed is on disk for the next run.
  store.close();
  // A second store on the same folder can only get these values from disk, not from the memory of
  // the first.
  PrefsStore again;
  ASSERT_TRUE(again.open(dir));
  EXPECT_EQ(again.GetInt("TotalCash"), 115);
  EXPECT_FLOAT_EQ(again.GetFloat("SensAim"), 4.27f);
  EXPECT_EQ(again.GetString("Tutorial"), "Not Done");
  EXPECT_FALSE(again.HasKey("skip"));
}

TEST_F(DriverTest, ExpectComparesPrintedFormsAndReportsWhatItGot) {
  load(kScene);
  EXPECT_EQ(run("expect field Guard Probe count = 7"), "ok");
  EXPECT_EQ(run("expect position Guard = [1, 2.5, -3]"), "ok");  // the same JSON, spaced differently
  EXPECT_EQ(run("expect call Guard Bump ="), "ok");              // nothing after "=": a plain ok
  // The Bump on the line above really ran inside its expect and raised count from 7 to 8, hence
  // "got ok 8".
  EXPECT_EQ(run("expect field Guard Probe count = 9"), "error: expected 9, got ok 8");
  // The label is text and prints with quotes, so the bare number 3.0 does not match it.
  EXPECT_EQ(run("expect field Guard Probe label = 3.0"), "error: expected 3.0, got ok \"3.0\"");
  EXPECT_EQ(run("expect field Guard Probe zzz = 1"), "error: expected 1, got error: Probe has no field \"zzz\"");
  // The scene was loaded from text and not from a scene list, so its index prints as -1.
  EXPECT_EQ(run("expect scene = 0"), "error: expected 0, got ok -1 \"Yard\"");
  EXPECT_EQ(run("expect field Guard Probe count"), "error: usage: expect COMMAND... = VALUE");
  // The refusal must come before the inner command runs; otherwise the driver would be finished,
  // which the next line rules out.
  EXPECT_EQ(run("expect quit = "), "error: expect cannot run quit");
  EXPECT_FALSE(driver.finished());
}

TEST_F(DriverTest, MalformedLinesAnswerErrorsAndTheSessionGoesOn) {
  load(kScene);
  // Takes away the default widget side, so the text and touch lines below must answer with errors
  // of their own.
  driver.setWidgets(nullptr);
  // The comment and the blank line get no answer, so the lines up to quit give ten. The column
  // numbers count from 1: in the tap line the open quote is character 5, and in the line with
  // "Guard"x the stray x is character 14.
  std::istringstream in(
      "# a comment, and a blank line next\n\n"
      "fly away\n"
      "field Guard Probe\n"
      "tap \"/Play Button\n"
      "field \"Guard\"x Probe count\n"
      "text Lamp\n"
      "touch 0 began 10 20\n"
      "touch 0 wobble 10 20\n"
      "expect field Guard Probe count = 7\n"
      "screenshot /tmp/never.png\n"
      "quit\n"
      "frames 1\n");
  std::ostringstream out, diag;
  // With default options the session carries on after errors and still returns 0, unlike the
  // script run in the next test.
  EXPECT_EQ(DriverSession::run(driver, in, out, diag, {}), 0);
  EXPECT_EQ(out.str(),
            "error: unknown command \"fly\" (try help)\n"
            "error: usage: field PATH-or-- COMPONENT FIELD\n"
            "error: unterminated quoted word at column 5\n"
            "error: a quoted word must be followed by a space, at column 14\n"
            "error: no widget at /World/Gate/Lamp\n"
            "error: no touch input\n"
            "error: usage: touch ID PHASE X Y (ID 0-31; PHASE began, moved, stationary, ended or canceled)\n"
            "ok\n"
            "error: screenshot needs a window (run the script with --window)\n"
            "ok\n");  // nothing runs after quit
  // The clock never moved, so the frames line after quit was not run.
  EXPECT_EQ(engine.clocks().frame, 0u);
}

TEST_F(DriverTest, AScriptStopsAtTheFirstFailureWithItsLine) {
  load(kScene);
  std::istringstream in("frames 2\nexpect field Guard Probe count = 7\nexpect field Guard Probe count = 8\nframes 5\n");
  std::ostringstream out, diag;
  // With these options a failed line ends the run with 1, and the name given here stands before
  // the line number in the diagnostics. The failing line is the third, so the report begins with
  // yard.drive:3.
  EXPECT_EQ(DriverSession::run(driver, in, out, diag, {true, "yard.drive"}), 1);
  EXPECT_EQ(out.str(), "ok\nok\nerror: expected 8, got ok 7\n");
  EXPECT_EQ(diag.str(), "yard.drive:3: expect field Guard Probe count = 8\n  error: expected 8, got ok 7\n");
  // Only the first two frames ran; frames 5 comes after the failure.
  EXPECT_EQ(engine.clocks().frame, 2u);
}

// Records what the driver passes to the widget side.
class FakeWidgets final : public WidgetCommands {
 public:
  // Holds the calls in the order they came, so a test can compare the whole sequence at once.
  // text() and interactable() add nothing to it.
  std::vector<std::string> calls;
  // Writes down the object's full path, which shows what a short name such as Lamp or #Exit was
  // resolved to.
  Answer note(const std::string& what, SceneObject& o) {
    calls.push_back(what + " " + o.path());
    return Answer::done();
  }
  Answer tap(SceneObject& o) override { return note("tap", o); }
  Answer press(SceneObject& o) override { return note("press", o); }
  Answer release(SceneObject& o) override { return note("release", o); }
  Answer slide(SceneObject& o, float v) override { return note("slide " + formatNumber(v), o); }
  // The value is already in printed form, quotes included, so it matches "Play" in an expect line.
  Answer text(SceneObject&) override { return Answer::value("\"Play\""); }
  Answer interactable(SceneObject&) override { return Answer::fail("no widget"); }
  Answer opacity(SceneObject& o) override { return note("opacity", o); }
  Answer fill(SceneObject& o) override { return note("fill", o); }
  // A touch has a finger number and a position but no object, so it is recorded without a path.
  Answer touch(int id, const std::string& phase, float x, float y) override {
    calls.push_back("touch " + std::to_string(id) + " " + phase + " " + formatNumber(x) + " " + formatNumber(y));
    return Answer::done();
  }
};

TEST_F(DriverTest, WidgetCommandsGoToTheWidgetSideOnceInstalled) {
  load(kScene);
  FakeWidgets widgets;
  driver.setWidgets(&widgets);
  for (const char* line : {"tap \"/Play Button\"", "press Lamp", "release Lamp", "slide #Exit 0.25", "touch 2 moved 1.5 3",
                           "fill Gate", "opacity Gate"})
    EXPECT_EQ(run(line), "ok") << line;
  EXPECT_EQ(run("expect text Lamp = \"Play\""), "ok");
  EXPECT_EQ(run("interactable Lamp"), "error: no widget");
  // The bad number here and the unknown object on the next line are caught before the widget side
  // is called, so neither appears in the list below.
  EXPECT_EQ(run("slide Lamp loud"), "error: slide takes a number, got loud");
  EXPECT_EQ(run("tap Nobody"), "error: no active object named \"Nobody\"");
  EXPECT_EQ(widgets.calls, (std::vector<std::string>{"tap /Play Button", "press /World/Gate/Lamp", "release /World/Gate/Lamp",
                                                     "slide 0.25 /World/Gate", "touch 2 moved 1.5 3", "fill /World/Gate",
                                                     "opacity /World/Gate"}));
}

TEST_F(DriverTest, WidgetCommandsWorkTheInterfaceWidgetsByDefault) {
  // Input is reached through static calls and not through the engine, so a fresh engine does not
  // clear it; without the reset, state from an earlier test could leak in.
  Input::reset();
  engine.addSystem(std::make_unique<InputSystem>());
  engine.addSystem(std::make_unique<UiSystem>());
  load(R"({"objects": [{"name": "Game", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "UiRect", "fields": {"size": [200, 100]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "/Game", "op": "Bump"}]}}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Play"}}]}]}]}]})");
  EXPECT_EQ(run("frames 1"), "ok");
  EXPECT_EQ(run("tap /Canvas/Play"), "ok");
  EXPECT_EQ(run("expect text /Canvas/Play = \"Play\""), "ok");
  EXPECT_EQ(run("expect interactable /Canvas/Play = true"), "ok");
  EXPECT_THAT(run("text /Game"), StartsWith("error: "));
  // A raw touch on the button's centre arrives with the next frame and clicks it when lifted.
  EXPECT_EQ(run("touch 0 Began 640 360"), "ok");
  // A frame passes after each of the two touch lines, so the press and the lift arrive in separate
  // frames.
  EXPECT_EQ(run("frames 1"), "ok");
  EXPECT_EQ(run("touch 0 ended 640 360"), "ok");
  EXPECT_EQ(run("frames 1"), "ok");
  // One Bump came from the tap command and one from the raw touch.
  EXPECT_EQ(run("field /Game Probe count"), "ok 2");
  EXPECT_EQ(run("call /Canvas/Play setInteractable false"), "ok");
  EXPECT_THAT(run("tap /Canvas/Play"), StartsWith("error: "));
  // Still 2: a tap refused on a disabled button must not run its onClick.
  EXPECT_EQ(run("field /Game Probe count"), "ok 2");
}

TEST_F(DriverTest, LoadSwitchesScenesFromTheListAndRefusesBadOnes) {
  // The files go under the fixture's own folder, which its destructor removes.
  const auto scenes = dir / "scenes";
  std::filesystem::create_directories(scenes);
  auto write = [&](const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(scenes / name) << text;
  };
  write("a.json", R"({"name": "Alpha", "objects": [{"name": "A"}]})");
  // The text "x" cannot fill an integer field, so this scene is listed properly but must fail to
  // load.
  write("b.json", R"({"name": "Beta", "objects": [{"name": "B", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})");
  write("list.json", R"({"scenes": [{"name": "Alpha", "file": ")" + (scenes / "a.json").string() +
                         R"("}, {"name": "Beta Two", "file": ")" + (scenes / "b.json").string() + R"("}]})");
  ASSERT_TRUE(engine.scenes().loadList(scenes / "list.json").empty());
  EXPECT_EQ(run("load 0"), "ok");
  EXPECT_EQ(run("scene"), "ok 0 \"Alpha\"");
  // A scene can be asked for by its listed name as well as by index. The error gives the file and
  // the place inside it where the bad value stands.
  EXPECT_THAT(run("load \"Beta Two\""), HasSubstr("b.json:/objects/0/components/0/fields/count: expected a 32-bit integer"));
  EXPECT_EQ(run("load 7"), "error: scenes.json:/: no scene at build index 7");
  EXPECT_EQ(run("scene"), "ok 0 \"Alpha\"");  // a refused load leaves the scene as it was
  EXPECT_EQ(run("active /A"), "ok true");
}

TEST_F(DriverTest, LogAndDumpReportOnOneLine) {
  load(kScene);
  // Takes out whatever was logged up to now, so the next answer holds only the line written below.
  run("log");
  log::info("hello \"there\"");
  EXPECT_EQ(run("log"), "ok [\"hello \\\"there\\\"\"]");
  // Reading the log also empties it, so the same line is not reported twice.
  EXPECT_EQ(run("log"), "ok []");
  EXPECT_EQ(run("dump Guard"),
            R"(ok {"name":"Guard","active":true,"components":["Probe","Echo"],"children":[{"name":"Head","active":true}]})");
  // Without a path, dump answers with an array of the root objects instead of a single one.
  EXPECT_THAT(run("dump"), StartsWith(R"(ok [{"name":"World","active":true,"children":[{"name":"Gate","active":true,"tag":"Exit")"));
  // The fixture's engine has no audio until it is installed, and the command must say so instead
  // of failing some other way.
  EXPECT_EQ(run("audio"), "error: no audio");
  AudioSystem::install(engine);  // headless: the null output
  EXPECT_EQ(run("audio 5"), "ok []");
}

}  // namespace
}  // namespace pd::test
