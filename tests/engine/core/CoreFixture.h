#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pd::test {

/// Every lifecycle call of every Recorder, in order, as "name.hook".
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

/// A component that writes its hooks into the journal.
class Recorder : public Component {
  PD_COMPONENT(Recorder)
 public:
  std::string label;
  int value = 0;
  Ref<SceneObject> target;
  Ref<Recorder> peer;
  int frames = 0;
  void note(const char* hook) { journal().push_back(label + "." + hook); }
  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onStart() override { note("start"); }
  void onFrame() override {
    ++frames;
    note("frame");
  }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }
  void Poke() { note("Poke"); }
  void Add(int n) { value += n; }
};

/// A fresh engine per test with the journal and log emptied.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    journal().clear();
    log::clearCaptured();
  }
  std::vector<SceneError> load(const std::string& text) { return engine.scenes().loadText(text, "test.scene.json"); }
  SceneObject* at(const std::string& path) { return engine.world().findPath(path); }
  /// Journal entries that contain `needle`.
  static std::vector<std::string> only(const std::string& needle) {
    std::vector<std::string> out;
    for (auto& e : journal())
      if (e.find(needle) != std::string::npos) out.push_back(e);
    return out;
  }
  Engine engine;
};

}  // namespace pd::test
