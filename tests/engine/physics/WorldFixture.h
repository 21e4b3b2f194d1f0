/*
 * Gives each physics test its own world, with short ways to fill it and to read back its events.
 * Colliders from box and sphere are static; crate adds a body to a box so that steps moves it.
 * drain and ev both sort a pair by id, so expected and received events compare equal whichever
 * collider the world names first.
 */
#pragma once
// A small physics world with helpers that read like the game: ground, crates, triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace pd::test {

class WorldTest : public ::testing::Test {
 protected:
  static Pose at(glm::vec3 p) {
    Pose pose;
    pose.position = p;
    return pose;
  }
  // The shape kind is left at its default, which is a box.
  ColliderId box(glm::vec3 pos, glm::vec3 size, int layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape.size = size;
    d.layer = layer;
    d.isTrigger = trigger;
    return world.addCollider(d, at(pos));
  }
  ColliderId sphere(glm::vec3 pos, float r, int layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape.kind = ShapeKind::Sphere;
    d.shape.radius = r;
    d.layer = layer;
    d.isTrigger = trigger;
    return world.addCollider(d, at(pos));
  }
  // Half of the 1 m thickness lies below the centre, so the walking surface is at y = 0 and a
  // crate rests at 0.5.
  ColliderId ground(int layer = 0) { return box({0, -0.5f, 0}, {200, 1, 200}, layer); }
  /// A simulated crate of side 1 at pos.
  ColliderId crate(glm::vec3 pos, float drag = 0.0f, int layer = 0) {
    ColliderId id = box(pos, glm::vec3(1.0f), layer);
    BodyDesc b;
    b.drag = drag;
    EXPECT_EQ(world.attachBody(id, b), PhysicsError::None);
    return id;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step();
  }
  /// Events gathered so far, as (kind, a, b) with each pair in ascending order.
  struct Seen {
    PhysicsEventKind kind;
    ColliderId a, b;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
      // Indexed by the kind's number, so the order must follow PhysicsEventKind.
      static const char* names[] = {"TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"};
      *os << names[int(s.kind)] << "(" << s.a.index << ", " << s.b.index << ")";
    }
  };
  std::vector<Seen> drain() {
    std::vector<Seen> out;
    for (auto& e : world.takeEvents()) out.push_back({e.kind, std::min(e.a, e.b), std::max(e.a, e.b)});
    return out;
  }
  static Seen ev(PhysicsEventKind k, ColliderId a, ColliderId b) { return {k, std::min(a, b), std::max(a, b)}; }

  PhysicsWorld world;
};

}  // namespace pd::test
