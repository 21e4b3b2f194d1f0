#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pd::test {

/// Receives interface events through authored bindings and writes them down as "op:value".
class Probe : public Component {
  PD_COMPONENT(Probe)
 public:
  std::vector<std::string> seen;
  void Ping() { seen.push_back("Ping"); }
  void Flag(bool b) { seen.push_back(std::string("Flag:") + (b ? "true" : "false")); }
  void Value(float v) { seen.push_back("Value:" + std::to_string(v)); }
  void Note(std::string s) { seen.push_back("Note:" + s); }
};

/// A headless engine with the input and interface systems on a 1280 x 720 screen.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Input::reset();
    engine.addSystem(std::make_unique<InputSystem>());
    ui = &engine.addSystem(std::make_unique<UiSystem>());
  }
  ~UiTest() override { Input::reset(); }

  void load(const std::string& text) {
    auto errors = engine.scenes().loadText(text, "ui.scene.json");
    for (auto& e : errors) ADD_FAILURE() << e.pointer << ": " << e.reason;
    engine.frame();
  }
  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  template <class T>
  T* get(const std::string& path) {
    SceneObject* o = at(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  std::vector<std::string>& probe() { return at("/Probe")->getComponent<Probe>()->seen; }

  /// A finger down and up at a point, a frame each.
  void tapAt(float x, float y, int finger = 0) {
    touch(finger, TouchPhase::Began, x, y);
    touch(finger, TouchPhase::Ended, x, y);
  }
  void touch(int finger, TouchPhase phase, float x, float y) {
    Input::injectTouch(finger, phase, x, y);
    engine.frame();
  }

  Engine engine;
  UiSystem* ui = nullptr;
};

}  // namespace pd::test
