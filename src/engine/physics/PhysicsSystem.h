#pragma once
#include <map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsWorld.h"

namespace pd {

class Engine;
class Collider;
class Rigidbody;
class SceneObject;

/// The engine's physics: owns the PhysicsWorld, steps it on the engine's fixed step of scaled game time,
/// keeps colliders and bodies in step with their objects both ways, and hands trigger and collision
/// notifications to the components of both objects, through handles.
class PhysicsSystem final : public System {
 public:
  /// A system with its own world; the world's step follows the engine's.
  explicit PhysicsSystem(const PhysicsSettings& settings = {});
  ~PhysicsSystem() override;

  /// The physics of an engine, added to it on first use.
  static PhysicsSystem& of(Engine& engine);
  /// The current engine's physics, or nullptr when no engine runs.
  static PhysicsSystem* current();

  /// Physics runs before the other systems of a frame.
  int order() const override { return -100; }
  /// Brings newly switched-on colliders in, so the frame's queries see them.
  void beforeFrame() override { flushPending(); }
  /// One simulation step: settings and poses in, step, poses and velocities out, notifications.
  void fixedStep(double dt) override;
  /// Rebuilds the query trees once a scene's colliders are in.
  void sceneLoaded() override;

  /// The simulation and its queries.
  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }
  /// Pushes every moved object's pose into the world now (queries see them before the next step).
  void syncTransforms();
  /// The collider component behind a world id (empty if none).
  Ref<Collider> colliderOf(ColliderId id) const;
  /// The group value of an object's colliders (they never touch each other).
  static uint64_t groupOf(const SceneObject& o);
  /// The collider component named by an id's owner value.
  static Ref<Collider> colliderFromUser(uint64_t user);

  /// Brings colliders and bodies switched on since the last call into the world (queries call it first).
  void flushPending();

  // Called by the components as they come and go. Arrivals wait for flushPending, so that code which adds
  // a component and then sets its fields is served with the fields it set; departures are immediate.
  void addCollider(Collider& c);     ///< queues a collider to join
  void removeCollider(Collider& c);  ///< takes a collider out now
  void addBody(Rigidbody& b);        ///< queues a body to join
  void removeBody(Rigidbody& b);     ///< takes a body out now
  /// Re-creates a collider after its shape fields changed.
  void rebuildCollider(Collider& c);

 private:
  struct Slot {
    Ref<Collider> collider;
    glm::mat4 matrix{0.0f};  // the object's world matrix as last pushed or written back
  };
  Pose poseOf(const SceneObject& o) const;
  void insertCollider(Collider& c);
  void insertBody(Rigidbody& b);
  void bindBody(Rigidbody& b);
  void syncBodySettings(Rigidbody& b);
  void writeBack(float dt);
  void deliverEvents();

  PhysicsWorld world_;
  std::vector<Slot> slots_;            // by collider index
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<Rigidbody>> pendingBodies_;
  bool delivering_ = false;
  // Touching pairs of collider components, counted: a component may own more than one world collider
  // (a character's moving capsule), and its partners hear one enter and one exit all the same.
  std::map<std::pair<uint64_t, uint64_t>, int> triggerTouches_;
  std::map<std::pair<uint64_t, uint64_t>, int> contactTouches_;
  bool countTouch(PhysicsEventKind kind, uint64_t a, uint64_t b);
};

}  // namespace pd
