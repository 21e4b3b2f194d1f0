#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/ControlsSystem.h"
#include "kits/controls/DesktopMapper.h"
#include "kits/controls/Joystick.h"
#include "kits/controls/TouchPad.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace pd::test {
namespace {

/// Reads the controls during its frame, as the game's input bridge does, and notes button events.
class Sampler : public Component {
  PD_COMPONENT(Sampler)
 public:
  Ref<Joystick> stick;
  Ref<TouchPad> pad;
  glm::vec2 axes{0}, look{0};
  bool dragging = false;
  std::vector<bool> fire;
  void onFrame() override {
    if (auto* j = stick.get()) axes = {j->Horizontal(), j->Vertical()};
    if (auto* p = pad.get()) {
      look = {p->Horizontal(), p->Vertical()};
      dragging = p->isDragging();
    }
  }
  void Fire(bool on) { fire.push_back(on); }
};
PD_REGISTER(Sampler) { r.field("stick", &Sampler::stick).field("pad", &Sampler::pad).op("Fire", &Sampler::Fire); }

// The game's controls canvas: a full-screen look pad, the stick at the lower left (centre 192, 540, radius
// 100) and the fire button at the lower right (centre 1088, 540).
const char* kHud = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pad", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
      {"type": "Image", "fields": {"color": [1, 1, 1, 0]}}, {"type": "TouchPad"}]},
    {"name": "Stick", "components": [{"type": "UiRect", "fields": {"anchorMin": [0.15, 0.75], "anchorMax": [0.15, 0.75], "size": [200, 200]}},
      {"type": "Image"}, {"type": "Joystick", "fields": {"knob": "/Canvas/Stick/Knob"}}],
     "children": [{"name": "Knob", "components": [{"type": "UiRect", "fields": {"size": [80, 80]}}, {"type": "Image"}]}]},
    {"name": "Fire", "components": [{"type": "UiRect", "fields": {"anchorMin": [0.85, 0.75], "anchorMax": [0.85, 0.75], "size": [120, 120]}},
      {"type": "Image"}, {"type": "ControlButton", "fields": {
        "onPress": [{"target": "/Sampler", "op": "Fire"}], "onRelease": [{"target": "/Sampler", "op": "Fire"}]}}]},
    {"name": "Menu", "active": false, "components": [{"type": "PanelGroup"},
      {"type": "UiRect", "fields": {"size": [400, 300]}}, {"type": "Image"}]}]},
  {"name": "Desk", "components": [{"type": "DesktopMapper", "fields": {"joystick": "/Canvas/Stick", "touchPad": "/Canvas/Pad",
      "fire": "/Canvas/Fire"}}]},
  {"name": "Sampler", "components": [{"type": "Sampler", "fields": {"stick": "/Canvas/Stick", "pad": "/Canvas/Pad"}}]}]})";

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    Input::reset();
    engine.addSystem(std::make_unique<InputSystem>());
    engine.addSystem(std::make_unique<UiSystem>());
    engine.addSystem(std::make_unique<ControlsSystem>());
    auto errors = engine.scenes().loadText(kHud, "hud.scene.json");
    for (auto& e : errors) ADD_FAILURE() << e.pointer << ": " << e.reason;
    engine.frame();
    sampler = engine.world().findPath("/Sampler")->getComponent<Sampler>();
    stick = engine.world().findPath("/Canvas/Stick")->getComponent<Joystick>();
    pad = engine.world().findPath("/Canvas/Pad")->getComponent<TouchPad>();
    fire = engine.world().findPath("/Canvas/Fire")->getComponent<ControlButton>();
  }
  ~ControlsTest() override { Input::reset(); }
  void touch(int finger, TouchPhase phase, glm::vec2 p) {
    Input::injectTouch(finger, phase, p.x, p.y);
    engine.frame();
  }
  void key(SDL_Scancode k, bool down) {
    Input::injectKey(k, down);
    engine.frame();
  }
  static constexpr glm::vec2 kStick{192, 540};
  static constexpr glm::vec2 kFire{1088, 540};

  Engine engine;
  Sampler* sampler = nullptr;
  Joystick* stick = nullptr;
  TouchPad* pad = nullptr;
  ControlButton* fire = nullptr;
};

void expectNear(glm::vec2 got, glm::vec2 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST_F(ControlsTest, TheJoystickGivesTheDragAsAxesWithinTheUnitCircleUpPositive) {
  struct Case {
    glm::vec2 drag;  // screen pixels from the centre, y down
    glm::vec2 axes;
  };
  const Case cases[] = {
      {{50, 0}, {0.5f, 0}},
      {{0, -100}, {0, 1}},  // up the screen is forward
      {{300, 0}, {1, 0}},   // past the rim: held at full deflection
      {{60, 80}, {0.6f, -0.8f}},
      {{-200, -200}, {-0.70711f, 0.70711f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    touch(0, TouchPhase::Began, kStick);
    EXPECT_TRUE(stick->isHeld());
    touch(0, TouchPhase::Moved, kStick + c.drag);
    expectNear(sampler->axes, c.axes);
    auto* knob = engine.world().findPath("/Canvas/Stick/Knob")->getComponent<UiRect>();
    expectNear(knob->anchoredPosition, {c.axes.x * 100, -c.axes.y * 100}, 1e-2f);
    touch(0, TouchPhase::Ended, kStick + c.drag);
    expectNear(sampler->axes, {0, 0});
    expectNear(knob->anchoredPosition, {0, 0});
  }
  // Switched off (the sniper levels): a drag gives nothing.
  stick->activated = false;
  touch(0, TouchPhase::Began, kStick);
  touch(0, TouchPhase::Moved, kStick + glm::vec2(50, 0));
  expectNear(sampler->axes, {0, 0});
  touch(0, TouchPhase::Ended, kStick);
  // Switched off entirely: its images are gone and a finger there drags the look pad beneath.
  stick->setEnabled(false);
  touch(0, TouchPhase::Began, kStick);
  EXPECT_TRUE(sampler->dragging);
  EXPECT_FALSE(engine.world().findPath("/Canvas/Stick/Knob")->getComponent<UiImage>()->enabled());
  touch(0, TouchPhase::Ended, kStick);
  stick->activated = true;
  stick->setEnabled(true);
  EXPECT_TRUE(engine.world().findPath("/Canvas/Stick")->getComponent<UiImage>()->enabled());
}

TEST_F(ControlsTest, TheLookPadIsDraggedWhileHeldAndGivesEachFramesMotionInCanvasUnits) {
  Input::setScreenSize({2560, 1440});  // two pixels per canvas unit
  engine.frame();
  touch(1, TouchPhase::Began, {1600, 400});
  EXPECT_TRUE(sampler->dragging);
  expectNear(sampler->look, {0, 0});
  touch(1, TouchPhase::Moved, {1660, 380});
  expectNear(sampler->look, {30, 10});  // right and up
  touch(1, TouchPhase::Stationary, {1660, 380});
  EXPECT_TRUE(sampler->dragging);
  expectNear(sampler->look, {0, 0});
  touch(1, TouchPhase::Ended, {1660, 380});
  EXPECT_FALSE(sampler->dragging);
  EXPECT_FALSE(pad->dragging);
}

TEST_F(ControlsTest, FingersOnTheStickThePadAndFireWorkAtTheSameTime) {
  touch(0, TouchPhase::Began, kStick);
  touch(1, TouchPhase::Began, kFire);
  touch(2, TouchPhase::Began, {640, 200});
  touch(0, TouchPhase::Moved, kStick + glm::vec2(0, -50));
  EXPECT_TRUE(fire->isPressed());
  EXPECT_TRUE(sampler->dragging);
  expectNear(sampler->axes, {0, 0.5f});
  // The fire button lets go wherever the finger is lifted.
  touch(1, TouchPhase::Moved, {700, 100});
  touch(1, TouchPhase::Ended, {700, 100});
  EXPECT_EQ(sampler->fire, (std::vector<bool>{true, false}));
  expectNear(sampler->axes, {0, 0.5f});
}

TEST_F(ControlsTest, KeysAndTheGamepadFeedTheSameControlsAsTouches) {
  touch(0, TouchPhase::Began, kStick);
  touch(0, TouchPhase::Moved, kStick + glm::vec2(100, -100));
  const glm::vec2 byTouch = sampler->axes;
  touch(0, TouchPhase::Ended, kStick);

  Input::injectKey(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_D, true);
  expectNear(sampler->axes, byTouch);
  Input::injectKey(SDL_SCANCODE_W, false);
  key(SDL_SCANCODE_D, false);
  expectNear(sampler->axes, {0, 0});

  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
  engine.frame();
  expectNear(sampler->axes, byTouch);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);

  // Fire by finger, then by trigger, then both at once: one press and one release each time.
  touch(1, TouchPhase::Began, kFire);
  touch(1, TouchPhase::Ended, kFire);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  engine.frame();
  EXPECT_TRUE(fire->isPressed());
  touch(1, TouchPhase::Began, kFire);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  engine.frame();
  EXPECT_TRUE(fire->isPressed());  // the finger still holds it
  touch(1, TouchPhase::Ended, kFire);
  EXPECT_EQ(sampler->fire, (std::vector<bool>{true, false, true, false}));

  // A hidden button is not pressed by its key either.
  engine.world().findPath("/Canvas/Fire")->setActive(false);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  engine.frame();
  EXPECT_EQ(sampler->fire.size(), 4u);
  EXPECT_NE(UiDriver::press(engine.world().findPath("/Canvas/Fire")).error.find("hidden"), std::string::npos);
  // Shown again, the driver holds it like any other source.
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  engine.world().findPath("/Canvas/Fire")->setActive(true);
  engine.frame();
  EXPECT_TRUE(UiDriver::press(engine.world().findPath("/Canvas/Fire")).ok());
  EXPECT_TRUE(UiDriver::release(engine.world().findPath("/Canvas/Fire")).ok());
  EXPECT_EQ(sampler->fire, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(ControlsTest, TheMouseLooksWhileThePadIsInTheMiddleAndAPanelOverItFreesTheCursor) {
  engine.frame();
  EXPECT_TRUE(Input::cursorLocked());
  Input::injectMouseMotion(700, 300, 12, -4);
  engine.frame();
  expectNear(sampler->look, {12, 4});
  EXPECT_TRUE(sampler->dragging);
  engine.frame();
  EXPECT_FALSE(sampler->dragging);
  // Clicking while locked fires instead of touching the screen.
  Input::injectMouseButton(Input::kMouseLeft, true, 640, 360);
  engine.frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(fire->isPressed());
  Input::injectMouseButton(Input::kMouseLeft, false, 640, 360);
  engine.frame();
  EXPECT_FALSE(fire->isPressed());

  // A wheel step changes weapon: a press for one frame.
  engine.world().findPath("/Desk")->getComponent<DesktopMapper>()->weapon = engine.world().findPath("/Canvas/Fire");
  Input::injectMouseWheel(-1);
  engine.frame();
  EXPECT_TRUE(fire->isPressed());
  engine.frame();
  EXPECT_FALSE(fire->isPressed());

  // A menu over the middle of the screen frees the cursor, and the mouse becomes a finger again.
  engine.world().findPath("/Canvas/Menu")->setActive(true);
  engine.frame();
  engine.frame();
  EXPECT_FALSE(Input::cursorLocked());
  Input::injectMouseMotion(700, 300, 12, -4);
  engine.frame();
  expectNear(sampler->look, {0, 0});
  // The pause key with no pause control bound asks the game to pause.
  key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_TRUE(Input::consumePauseRequest());
}

}  // namespace
}  // namespace pd::test
