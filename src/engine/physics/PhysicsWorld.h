#pragma once
// The game's physics world over Bullet: colliders on 32 layers, rigid bodies, triggers, queries and a
// fixed step. It knows nothing of scene objects; its owner maps collider ids to engine handles.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace pd {

/// Tuning of a PhysicsWorld.
struct PhysicsSettings {
  float fixedStep = 1.0f / 60.0f;            ///< seconds per simulation step
  int maxStepsPerAdvance = 8;                ///< a long frame runs at most this many steps, the rest is dropped
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

/// Why adding a collider or a body failed.
enum class PhysicsError : uint8_t { None, BadShape, BadLayer, BadPose, NotFound, MeshOnBody };

/// The physics simulation and collision queries of one running game.
class PhysicsWorld {
 public:
  /// Creates an empty world.
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The settings the world was made with.
  const PhysicsSettings& settings() const;

  // --- colliders -------------------------------------------------------------------------------
  /// Adds an enabled collider at a pose; on failure returns an invalid id and sets *error.
  ColliderId addCollider(const ColliderDesc& desc, const Pose& pose, PhysicsError* error = nullptr);
  /// Removes a collider at once, queueing the exits of everything it touched; false if it was not there.
  bool removeCollider(ColliderId id);
  /// True while the id names a live collider.
  bool contains(ColliderId id) const;
  /// Switches a collider in or out of the simulation and of every query; switching out queues its exits.
  void setEnabled(ColliderId id, bool enabled);
  /// Moves a collider (a teleport for simulated bodies, a sweep-free move for the others); a pose that is
  /// not finite is ignored.
  void setPose(ColliderId id, const Pose& pose);
  /// The collider's object pose (for simulated bodies, where the last step left it).
  Pose pose(ColliderId id) const;
  /// Moves the collider to another layer.
  void setLayer(ColliderId id, int layer);
  /// The collider's layer (-1 if it is not live).
  int layer(ColliderId id) const;
  /// Makes the collider a trigger or a solid one.
  void setTrigger(ColliderId id, bool isTrigger);
  /// True if the collider is a trigger.
  bool isTrigger(ColliderId id) const;
  /// The owner's opaque value given at creation (0 if not live).
  uint64_t user(ColliderId id) const;
  /// Marks a collider as one that moves, so triggers watch it even without a body.
  void setMobile(ColliderId id, bool mobile);
  /// World-space bounds of the collider (empty optional if not live).
  std::optional<std::pair<glm::vec3, glm::vec3>> bounds(ColliderId id) const;
  /// Appends the live colliders carrying an owner value to out.
  void collidersOfUser(uint64_t user, std::vector<ColliderId>& out) const;
  /// Number of live colliders.
  size_t colliderCount() const;

  // --- rigid bodies -----------------------------------------------------------------------------
  /// Gives a box, sphere or capsule collider a rigid body (kinematic or simulated).
  PhysicsError attachBody(ColliderId id, const BodyDesc& body);
  /// Turns the body back into a plain collider.
  void detachBody(ColliderId id);
  /// True if the collider carries a rigid body.
  bool hasBody(ColliderId id) const;
  /// The body's current settings, velocity included.
  BodyDesc body(ColliderId id) const;
  /// Sets the linear velocity (wakes the body).
  void setVelocity(ColliderId id, const glm::vec3& velocity);
  /// The linear velocity.
  glm::vec3 velocity(ColliderId id) const;
  /// Sets the spin in radians per second.
  void setAngularVelocity(ColliderId id, const glm::vec3& velocity);
  /// Sets the drag (linear damping per step: v *= 1 / (1 + drag * dt)).
  void setDrag(ColliderId id, float drag);
  /// Sets the angular drag.
  void setAngularDrag(ColliderId id, float drag);
  /// Sets the mass of a simulated body.
  void setMass(ColliderId id, float mass);
  /// Switches between kinematic and simulated.
  void setKinematic(ColliderId id, bool kinematic);
  /// Switches gravity for the body.
  void setUseGravity(ColliderId id, bool useGravity);
  /// Adds an instantaneous change of velocity through the centre of mass.
  void addImpulse(ColliderId id, const glm::vec3& impulse);

  // --- filtering ---------------------------------------------------------------------------------
  /// Sets whether colliders on two layers touch and trigger each other.
  void setLayersCollide(int layerA, int layerB, bool collide);
  /// True if the two layers touch.
  bool layersCollide(int layerA, int layerB) const;
  /// Mask of the layers a layer touches.
  uint32_t layerCollisionMask(int layer) const;
  /// Stops (or restores) contacts and trigger notifications between two colliders.
  void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  /// True if the pair is ignored.
  bool isIgnored(ColliderId a, ColliderId b) const;

  // --- queries -----------------------------------------------------------------------------------
  /// Casts a ray and reports the closest hit within maxDistance; a ray starting inside a shape passes out of it.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHitInfo& out,
               const QueryFilter& filter = {}) const;
  /// Appends every collider touching the sphere to out (cleared first).
  void overlapSphere(const glm::vec3& center, float radius, std::vector<ColliderId>& out,
                     const QueryFilter& filter = {}) const;
  /// Sweeps a Y-axis capsule (centre, radius, total height) along motion; reports the first blocking touch.
  bool sweepCapsule(const glm::vec3& center, float radius, float height, const glm::vec3& motion,
                    SweepHitInfo& out, const QueryFilter& filter = {}) const;
  /// Pushes a Y-axis capsule out of what it overlaps: returns the correction to add to its centre.
  glm::vec3 depenetrateCapsule(const glm::vec3& center, float radius, float height, const QueryFilter& filter = {},
                               int iterations = 4) const;
  /// World-space triangles of the enabled solid colliders without simulated bodies on the masked layers.
  void collectStaticTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices,
                              uint32_t layerMask = kAllLayers) const;

  // --- stepping ----------------------------------------------------------------------------------
  /// Adds elapsed seconds and runs as many fixed steps as are due; returns how many ran.
  int advance(float seconds);
  /// Runs one fixed step now.
  void step();
  /// Rebuilds the broadphase trees for fast queries now; the world also does it by itself at the next query or
  /// step once a quarter of its colliders came or went since the last rebuild.
  void optimizeBroadphase();
  /// Seconds of simulation run so far.
  double simulatedTime() const;
  /// Takes the notifications queued since the last call, in the order they happened.
  std::vector<PhysicsEvent> takeEvents();
  /// True if notifications are waiting.
  bool hasEvents() const;

  struct Impl;  ///< the Bullet side; private to the physics module

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pd
