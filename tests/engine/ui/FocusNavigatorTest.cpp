#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"

namespace pd::test {
namespace {

using Seen = std::vector<std::string>;

// PLAY in the middle, two buttons under it side by side, a slider at the bottom, a pop-up that covers the
// screen when shown, a panel that is faded out, and the navigator last.
const char* kScene = R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "UiRect", "fields": {"anchoredPosition": [0, -100], "size": [400, 120]}},
      {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "play"}]}}]},
    {"name": "Store", "components": [{"type": "UiRect", "fields": {"anchoredPosition": [-200, 100], "size": [100, 100]}},
      {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "store"}]}}]},
    {"name": "Settings", "components": [{"type": "UiRect", "fields": {"anchoredPosition": [200, 100], "size": [100, 100]}},
      {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "settings"}]}}]},
    {"name": "Aim", "components": [{"type": "UiRect", "fields": {"anchoredPosition": [0, 250], "size": [300, 30]}},
      {"type": "Image"}, {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 5}}]},
    {"name": "Faded", "components": [{"type": "PanelGroup", "fields": {"alpha": 0, "interactable": false, "blocksRaycasts": false}}],
     "children": [{"name": "Hidden", "components": [{"type": "UiRect", "fields": {"anchoredPosition": [0, 100], "size": [100, 100]}},
      {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "PopUp", "active": false, "components": [{"type": "PanelGroup"}, {"type": "Image", "fields": {"color": "#00000080"}}],
     "children": [{"name": "Ok", "components": [{"type": "UiRect", "fields": {"size": [200, 80]}},
      {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "ok"}]}}]}]},
    {"name": "Focus", "components": [{"type": "FocusNavigator",
      "fields": {"onBack": [{"target": "/Probe", "op": "Note", "arg": "back"}]}}]}]}]})";

class FocusTest : public UiTest {
 protected:
  void SetUp() override {
    Input::injectGamepadConnected(true);
    load(kScene);
  }
  FocusNavigator& nav() { return *get<FocusNavigator>("/Canvas/Focus"); }
  std::string focused() {
    SceneObject* o = nav().focused();
    return nav().showing() && o ? o->name() : "";
  }
  void key(SDL_Scancode k) {
    Input::injectKey(k, true);
    engine.frame();
    Input::injectKey(k, false);
    engine.frame();
  }
  void pad(SDL_GameControllerButton b) {
    Input::injectGamepadButton(b, true);
    engine.frame();
    Input::injectGamepadButton(b, false);
    engine.frame();
  }
};

TEST_F(FocusTest, ArrowsMoveToTheNearestControlEnterPressesItAndEscapeGoesBack) {
  EXPECT_EQ(focused(), "");  // no ring until the keys are used
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "Play");  // the largest control leads
  struct Step {
    SDL_Scancode key;
    const char* to;
  } steps[] = {{SDL_SCANCODE_DOWN, "Store"},    {SDL_SCANCODE_RIGHT, "Settings"}, {SDL_SCANCODE_RIGHT, "Settings"},
               {SDL_SCANCODE_UP, "Play"},       {SDL_SCANCODE_DOWN, "Store"},     {SDL_SCANCODE_DOWN, "Aim"}};
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(focused(), s.to);
  }
  // Left and right step a focused slider instead of moving away.
  key(SDL_SCANCODE_RIGHT);
  EXPECT_FLOAT_EQ(get<Slider>("/Canvas/Aim")->value, 5.5f);
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "Play");
  // Enter holds the button down while held and clicks on release, as a finger does.
  Input::injectKey(SDL_SCANCODE_RETURN, true);
  engine.frame();
  EXPECT_TRUE(get<Button>("/Canvas/Play")->isPressed());
  EXPECT_TRUE(probe().empty());
  Input::injectKey(SDL_SCANCODE_RETURN, false);
  engine.frame();
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(probe(), (Seen{"Note:play", "Note:back"}));
}

TEST_F(FocusTest, TheGamepadDrivesTheSameFocusAndTheStickRepeatsWhileHeld) {
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "Store");
  pad(SDL_CONTROLLER_BUTTON_A);
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(probe(), (Seen{"Note:store", "Note:back"}));
  // Up on the stick: one step at once, the next only after the repeat delay.
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);
  engine.frame();
  EXPECT_EQ(focused(), "Play");
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.9f);
  engine.frame();
  EXPECT_EQ(focused(), "Store");
  engine.advanceRealTime(0.3);
  EXPECT_EQ(focused(), "Store");
  engine.advanceRealTime(0.2);
  EXPECT_EQ(focused(), "Aim");
}

TEST_F(FocusTest, OnlyControlsATapWouldReachTakeTheFocus) {
  key(SDL_SCANCODE_DOWN);
  auto names = [this] {
    std::vector<std::string> out;
    for (Component* c : nav().candidates()) out.push_back(c->object().name());
    return out;
  };
  // The faded panel's button is left out.
  EXPECT_EQ(names(), (Seen{"Play", "Store", "Settings", "Aim"}));
  // A pop-up over everything keeps the focus inside it: the covered control loses it to the pop-up's button.
  at("/Canvas/PopUp")->setActive(true);
  engine.frame();
  EXPECT_EQ(names(), (Seen{"Ok"}));
  EXPECT_EQ(focused(), "Ok");
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(probe(), (Seen{"Note:ok"}));
  // A finger on the screen hides the ring until the keys come back.
  tapAt(10, 10);
  EXPECT_EQ(focused(), "");
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "Ok");
}

}  // namespace
}  // namespace pd::test
