/*
 * Checks how raw input becomes the state that game code reads once per frame. Tests inject
 * touches, keys, mouse and gamepad changes, or send SDL events through InputSystem, and the
 * changes become visible at the next beginFrame or beforeFrame. Presses and releases that fall
 * into one frame are spread out so that none is lost. The mapping tests then turn settings and
 * device state into actions and movement, and the last test covers the named virtual axes. Input
 * and VirtualAxes are static, so each test has to start from a cleared state.
 */
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualAxes.h"
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace pd {
namespace {

// Resets the shared state on both sides of a test, so nothing held down leaks into the next one.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::reset(); }
  ~InputTest() override { Input::reset(); }
  static void frame() { Input::beginFrame(); }
  static TouchPhase phaseOf(int id) {
    for (auto& t : Input::touches())
      if (t.fingerId == id) return t.phase;
    ADD_FAILURE() << "no finger " << id;
    // ADD_FAILURE records the failure but does not leave the function, so a value must still be
    // returned.
    return TouchPhase::Canceled;
  }
};

TEST_F(InputTest, AFingerGoesThroughItsPhasesAndLeavesAfterItsLastFrame) {
  Input::injectTouch(0, TouchPhase::Began, 10, 20);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  frame();
  // Began lasts a single frame; a finger that has not moved since then is Stationary.
  EXPECT_EQ(phaseOf(0), TouchPhase::Stationary);
  // Two moves within one frame merge into one, with the whole motion as its delta.
  Input::injectTouch(0, TouchPhase::Moved, 15, 20);
  Input::injectTouch(0, TouchPhase::Moved, 30, 25);
  frame();
  EXPECT_EQ(phaseOf(0), TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(30, 25));
  // Measured from the position of the last frame, not from the first move: (30, 25) - (10, 20) =
  // (20, 5).
  EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(20, 5));
  Input::injectTouch(0, TouchPhase::Ended, 30, 25);
  frame();
  EXPECT_EQ(phaseOf(0), TouchPhase::Ended);
  // Ended is shown for one full frame before the finger leaves the list.
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameIsSpreadOverTwoFramesAndStrayFingersAreIgnored) {
  Input::injectTouch(3, TouchPhase::Moved, 1, 1);  // never went down
  Input::injectTouch(4, TouchPhase::Ended, 1, 1);
  Input::injectTouch(1, TouchPhase::Began, 5, 5);
  Input::injectTouch(1, TouchPhase::Ended, 6, 5);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(phaseOf(1), TouchPhase::Began);
  frame();
  EXPECT_EQ(phaseOf(1), TouchPhase::Ended);
  // The lifted position waits together with the Ended phase; the frame before still belonged to
  // Began.
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(6, 5));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeyStrokesKeepTheirEdgesEvenWithinOneFrame) {
  Input::injectKey(SDL_SCANCODE_SPACE, true);
  Input::injectKey(SDL_SCANCODE_SPACE, true);  // auto-repeat
  Input::injectKey(SDL_SCANCODE_SPACE, false);
  frame();
  // The release came before this frame but is held back, so the key reads as down once.
  EXPECT_TRUE(Input::key(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_SPACE));
  frame();
  EXPECT_FALSE(Input::key(SDL_SCANCODE_SPACE));
  // The repeated press did not queue a second stroke, or it would show up here.
  EXPECT_FALSE(Input::keyDown(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_SPACE));
  frame();
  EXPECT_FALSE(Input::keyUp(SDL_SCANCODE_SPACE));
}

TEST_F(InputTest, TheMousePlaysAFingerUnlessTheCursorIsLocked) {
  Input::injectMouseButton(Input::kMouseLeft, true, 100, 50);
  Input::injectMouseMotion(110, 60, 10, 10);
  frame();
  EXPECT_EQ(phaseOf(Input::kMouseFinger), TouchPhase::Began);
  frame();
  // The motion was injected before the first frame, but a finger has one phase per frame, so it
  // follows Began a frame later.
  EXPECT_EQ(phaseOf(Input::kMouseFinger), TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(110, 60));
  // Locking the cursor for mouse look takes the finger away.
  Input::setCursorLocked(true);
  frame();
  EXPECT_EQ(phaseOf(Input::kMouseFinger), TouchPhase::Canceled);
  // Pressing again while the cursor is locked must change the button state without creating a
  // finger.
  Input::injectMouseButton(Input::kMouseLeft, false, 110, 60);
  Input::injectMouseButton(Input::kMouseLeft, true, 110, 60);
  Input::injectMouseMotion(120, 60, 10, 0);
  frame();
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::mouseButton(Input::kMouseLeft));
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingAndRequestsAPause) {
  int paused = 0;
  Input::setPauseHandler([&] { ++paused; });
  Input::injectTouch(0, TouchPhase::Began, 1, 1);
  Input::injectKey(SDL_SCANCODE_W, true);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
  frame();
  Input::injectFocus(false);
  frame();
  // Nothing was released by the devices; the loss of focus alone cancels the finger, lifts the key
  // with its edge, and centres the stick.
  EXPECT_FALSE(Input::hasFocus());
  EXPECT_EQ(phaseOf(0), TouchPhase::Canceled);
  EXPECT_FALSE(Input::key(SDL_SCANCODE_W));
  EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_W));
  EXPECT_EQ(Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX), 0.0f);
  EXPECT_EQ(paused, 1);
  // Consuming reports the request and clears it, separately from the handler, which has already
  // been called.
  EXPECT_TRUE(Input::consumePauseRequest());
  EXPECT_FALSE(Input::pauseRequested());
  Input::injectFocus(false);  // no change, no second pause
  Input::injectFocus(true);
  frame();
  EXPECT_EQ(paused, 1);
  EXPECT_TRUE(Input::hasFocus());
}

TEST_F(InputTest, SdlEventsBecomeTouchesInPixelsKeysAndScreenSize) {
  InputSystem system;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 1000;
  e.window.data2 = 500;
  // The size must arrive before the fingers, because their positions are scaled by it.
  EXPECT_TRUE(system.handleEvent(e));
  EXPECT_EQ(Input::screenSize(), glm::vec2(1000, 500));

  // SDL reports fingers as fractions of the window, so on 1000 by 500 the point (0.1, 0.2) becomes
  // (100, 100).
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event f{};
    f.type = type;
    f.tfinger.touchId = 7;
    f.tfinger.fingerId = id;
    f.tfinger.x = x;
    f.tfinger.y = y;
    system.handleEvent(f);
  };
  // SDL's finger ids can be large numbers; they are replaced by small ones, here 0 and 1 in order
  // of arrival.
  finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 42, 0.1f, 0.2f);
  SDL_Event copy{};  // SDL's mouse copy of a finger must not become a second touch
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  system.handleEvent(copy);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_R;
  system.handleEvent(key);
  system.beforeFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).position, glm::vec2(500, 250));
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);
  EXPECT_EQ(Input::getTouch(1).position, glm::vec2(100, 100));
  EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_R));
  // A lifted finger's id is free again; a new finger taking it in the same frame waits one frame.
  finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f);
  system.beforeFrame();
  EXPECT_EQ(phaseOf(0), TouchPhase::Ended);
  system.beforeFrame();
  EXPECT_EQ(phaseOf(0), TouchPhase::Began);
  // getTouch takes a position in the list, not a finger id: finger 1 moved up to position 0 when
  // the first finger left, and the new finger 0 follows it.
  EXPECT_EQ(Input::getTouch(1).position, glm::vec2(0, 0));
}

TEST(InputMappingTest, SettingsOverrideTheDefaultsAndUnknownNamesAreReported) {
  auto loaded = Settings::parse(R"({"input": {"keyboard": {"forward": "Up", "jump": "J", "crouch": "Nonsense"},
                                   "gamepad": {"reload": "dpup", "fire": ""}, "mouseSensitivity": 2.5}})",
                                std::nullopt, {});
  ASSERT_TRUE(loaded.ok());
  std::vector<std::string> problems;
  InputMapping m = InputMapping::fromSettings(loaded.settings, &problems);
  // Only the unknown key name is reported; the valid entries beside it still take effect.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("input.keyboard.crouch"), std::string::npos);
  EXPECT_EQ(m.forward.code, int(SDL_SCANCODE_UP));
  EXPECT_EQ(m.mouseSensitivity, 2.5f);
  using K = InputBinding::Kind;
  // An action can have several bindings, so this looks for one of the given kind and code among
  // them.
  auto has = [&](InputAction a, K kind, int code) {
    for (auto& b : m.actions[size_t(a)])
      if (b.kind == kind && b.code == code) return true;
    return false;
  };
  EXPECT_TRUE(has(InputAction::Jump, K::Key, SDL_SCANCODE_J));
  EXPECT_TRUE(has(InputAction::Crouch, K::Key, SDL_SCANCODE_C));  // the default stays
  EXPECT_TRUE(has(InputAction::Reload, K::PadButton, SDL_CONTROLLER_BUTTON_DPAD_UP));
  EXPECT_FALSE(has(InputAction::Fire, K::PadAxis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));  // unbound
  // Mouse and gamepad bindings are separate, so losing the trigger leaves the button in place.
  EXPECT_TRUE(has(InputAction::Fire, K::Mouse, Input::kMouseLeft));
}

TEST(InputMappingTest, TheShippedSettingsNameOnlyKnownKeysAndButtons) {
  // The user file does not exist, so only the shipped settings are checked.
  auto loaded = Settings::load(std::string(PARADROP_SOURCE_DIR) + "/content/settings.json", "/nonexistent/user.json", {});
  ASSERT_TRUE(loaded.ok());
  std::vector<std::string> problems;
  InputMapping::fromSettings(loaded.settings, &problems);
  // Comparing the whole list instead of its size makes a failure print the offending names.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(InputMappingTest, MovementFromKeysIsUnitLengthAndTheStickHasADeadZone) {
  // This suite does not use the InputTest fixture, so it resets the shared state itself, here and
  // at the end.
  Input::reset();
  InputMapping m = InputMapping::defaults();
  Input::injectKey(SDL_SCANCODE_W, true);
  Input::injectKey(SDL_SCANCODE_D, true);
  Input::beginFrame();
  // Two keys give (1, 1), which is scaled to length 1: 1 / sqrt(2) = 0.7071.
  EXPECT_NEAR(m.move().x, 0.7071f, 1e-4);
  EXPECT_NEAR(m.move().y, 0.7071f, 1e-4);
  Input::injectKey(SDL_SCANCODE_W, false);
  Input::injectKey(SDL_SCANCODE_D, false);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f);  // resting drift
  Input::beginFrame();
  // The comparison is exact: inside the dead zone the stick gives zero, not a small movement.
  EXPECT_EQ(m.move(), glm::vec2(0, 0));
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // pushed forward: SDL's y is down
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f);
  Input::beginFrame();
  // The sign is turned round, so SDL's -1 becomes forward movement of +1.
  EXPECT_NEAR(m.move().y, 1.0f, 1e-5);
  // A trigger is an axis, but pulled to 0.9 it counts as a held button.
  EXPECT_TRUE(m.held(InputAction::Fire));
  Input::reset();
}

TEST(InputMappingTest, NamedBindingsTellAPressFromAHoldAndReadAStick) {
  Input::reset();
  const InputBinding shift = InputBinding::key("Left Shift"), dpad = InputBinding::pad("dpup"),
                     stick = InputBinding::pad("leftx");
  Input::injectKey(SDL_SCANCODE_LSHIFT, true);
  Input::injectGamepadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Input::injectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.25f);
  Input::beginFrame();
  EXPECT_TRUE(shift.pressed() && shift.held());
  EXPECT_TRUE(dpad.pressed());
  // A single binding passes the axis value on with its sign, while a held key reads as 1.
  EXPECT_FLOAT_EQ(stick.value(), -0.25f);
  EXPECT_FLOAT_EQ(shift.value(), 1.0f);
  Input::beginFrame();  // still down, no longer new
  EXPECT_FALSE(shift.pressed());
  EXPECT_TRUE(shift.held());
  EXPECT_FALSE(dpad.pressed());
  Input::reset();
}

TEST(VirtualAxesTest, OnlyRegisteredAxesHoldValuesAndTheFirstOwnerKeepsAName) {
  VirtualAxes::clear();
  // Setting a value does not create the axis; it must be added first.
  EXPECT_FALSE(VirtualAxes::set("HorseV", 0.5f));
  EXPECT_TRUE(VirtualAxes::add("HorseV"));
  EXPECT_FALSE(VirtualAxes::add("HorseV"));
  EXPECT_TRUE(VirtualAxes::set("HorseV", 3.0f));
  // The value 3 was accepted but limited to 1.
  EXPECT_EQ(VirtualAxes::get("HorseV"), 1.0f);
  VirtualAxes::remove("HorseV");
  EXPECT_FALSE(VirtualAxes::has("HorseV"));
  // Reading an axis that is not registered gives zero, so callers need not ask has() first.
  EXPECT_EQ(VirtualAxes::get("HorseV"), 0.0f);
}

}  // namespace
}  // namespace pd
