#pragma once
#include "engine/automation/Driver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefsStore.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pd::test {

enum class Phase { Waiting, Running, Completed };

/// A record held in an array field.
struct Spawn {
  std::string who;
  float delay = 0;
  static void reflect(RecordFields<Spawn>& r) { r.field("who", &Spawn::who).field("delay", &Spawn::delay); }
};

/// A component with one field of every kind the driver prints, and operations to call.
class Probe : public Component {
  PD_COMPONENT(Probe)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  bool armed = false;
  Ref<SceneObject> target;
  Phase phase = Phase::Waiting;
  glm::vec3 offset{0};
  std::vector<Spawn> spawns;
  static int shared;  // a class-wide counter

  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Rename(std::string s) { label = std::move(s); }
  int Total() { return count * 10; }
  float Half(float v) { return v / 2; }
  void Vanish() { object().world().destroy(&object()); }
};

/// A second type answering the same message, to see that every receiver gets it.
class Echo : public Component {
  PD_COMPONENT(Echo)
 public:
  int heard = 0;
  void Bump() { ++heard; }
};

/// A fresh engine, a store in a temporary folder and a driver over both; `run` answers as the driver prints.
class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    log::clearCaptured();
    Probe::shared = 0;
    dir = scratchPath("driver");
    std::filesystem::remove_all(dir);
    (void)store.open(dir);
  }
  ~DriverTest() override {
    store.close();
    std::filesystem::remove_all(dir);
  }
  std::string run(const std::string& line) {
    auto a = driver.execute(line);
    return a ? a->line() : "<none>";
  }
  void load(const std::string& text) { ASSERT_TRUE(engine.scenes().loadText(text, "test.json").empty()); }

  Engine engine;
  std::filesystem::path dir;
  PrefsStore store;
  Driver driver{engine, &store};
};

}  // namespace pd::test

PD_ENUM(pd::test::Phase, "Waiting", "Running", "Completed");
