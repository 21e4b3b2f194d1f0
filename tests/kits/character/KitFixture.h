#pragma once
// A small physical world for the kit's tests: a floor, a player built the way the scenes build it, and
// recording stand-ins for the game's receivers.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "kits/character/FPSCrosshair.h"
#include "kits/character/FPSLook.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/KitLayers.h"
#include "kits/character/KitSeams.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"

#include <string>
#include <vector>

namespace pd::test {

/// The player's controls, set directly by a test.
class TestInput : public Component, public InputRecordSource {
  PD_COMPONENT(TestInput)
 public:
  InputRecord record;
  const InputRecord& inputRecord() const override { return record; }
};

/// A hit receiver (a hit zone, a prop) that writes down what reached it.
class ZoneRecorder : public Component, public HitReceiver {
  PD_COMPONENT(ZoneRecorder)
 public:
  std::vector<KitHit> hits;
  int alerts = 0;
  std::string name;                           // written to the journal
  std::vector<std::string>* order = nullptr;  // shared journal of who was served first
  void ApplyDamage(const KitHit& hit) override {
    hits.push_back(hit);
    if (order) order->push_back(name);
  }
  void setAlerted() override { ++alerts; }
};

/// The game's health receiver.
class HealthRecorder : public Component, public HealthReceiver {
  PD_COMPONENT(HealthRecorder)
 public:
  std::vector<float> reports;
  void setPlayerHealth(float remaining) override { reports.push_back(remaining); }
};

/// The game's pick-up prompt.
class PromptRecorder : public Component, public PickupPromptReceiver {
  PD_COMPONENT(PromptRecorder)
 public:
  std::vector<std::pair<bool, std::string>> calls;
  void ShowPickUpControls(bool canShow, const std::string& itemInfo) override { calls.emplace_back(canShow, itemInfo); }
};

/// Counts "PickUpItem" messages.
class PickupCounter : public Component {
  PD_COMPONENT(PickupCounter)
 public:
  int taken = 0;
  void PickUpItem() { ++taken; }
};

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    PhysicsSystem::of(engine);
    HealthReceiver::setCurrent(nullptr);
  }
  ~KitTest() override { HealthReceiver::setCurrent(nullptr); }

  World& world() { return engine.world(); }
  SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 0) {
    SceneObject& o = world().create(name);
    o.setLayer(layer);
    o.setPosition(at);
    auto& c = o.addComponent<Collider>();
    c.size = size;
    c.rebuild();
    return o;
  }
  SceneObject& sphere(const std::string& name, glm::vec3 at, float radius, int layer = 0, SceneObject* parent = nullptr) {
    SceneObject& o = world().create(name, parent);
    o.setLayer(layer);
    o.setPosition(at);
    auto& c = o.addComponent<Collider>();
    c.shape = ShapeKind::Sphere;
    c.radius = radius;
    c.rebuild();
    return o;
  }
  SceneObject& floor() { return box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

  /// A weapon object under the list.
  Weapon& addWeapon(int slot, int number, bool owned, float damage = 25) {
    SceneObject& o = world().create("Weapon" + std::to_string(slot), weaponsObj);
    auto& w = o.addComponent<Weapon>();
    w.weaponNumber = number;
    w.haveWeapon = owned;
    w.damage = damage;
    w.bulletsLeft = 30;
    w.ammo = 90;
    w.spread = 0;
    w.recoil = 0;
    w.fireSound.clear();
    if (weapons->weaponOrder.size() <= size_t(slot)) weapons->weaponOrder.resize(size_t(slot) + 1);
    weapons->weaponOrder[size_t(slot)] = Ref<Weapon>(&w);
    return w;
  }
  /// The player as scenes author it: body with capsule collider, eye with camera, look and crosshair,
  /// weapon list under the eye. Built inside a batch so every part exists before the first start.
  void makePlayer(glm::vec3 at = {0, 0, 0}, const std::string& eyeName = "FPS Camera") {
    world().beginBatch();
    SceneObject& p = world().create("FPS Player");
    p.setTag("Player");
    p.setLayer(KitLayers::kPlayer);
    p.setPosition(at);
    auto& col = p.addComponent<Collider>();
    col.shape = ShapeKind::Capsule;
    input = &p.addComponent<TestInput>();
    player = &p.addComponent<FPSPlayer>();
    player->painSound.clear();
    player->deathSound.clear();
    SceneObject& eye = world().create(eyeName, &p);
    eye.addComponent<Camera>();
    look = &eye.addComponent<FPSLook>();
    crosshair = &eye.addComponent<FPSCrosshair>();
    weaponsObj = &world().create("FPS Weapons", &eye);
    weapons = &weaponsObj->addComponent<PlayerWeapons>();
    world().endBatch();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  SceneObject& eye() { return look->object(); }

  Engine engine;
  TestInput* input = nullptr;
  FPSPlayer* player = nullptr;
  FPSLook* look = nullptr;
  FPSCrosshair* crosshair = nullptr;
  SceneObject* weaponsObj = nullptr;
  PlayerWeapons* weapons = nullptr;
};

}  // namespace pd::test
