#pragma once
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"

namespace pd {

class PhysicsSystem;
class Collider;

/// Puts its object under physics: simulated (gravity, drag, collisions) or kinematic (moved by its
/// transform, pushing simulated bodies). The body's shape is the first solid box, sphere or capsule
/// Collider on the same object; without one it still falls and drags, but touches nothing.
class Rigidbody : public Component {
  PD_COMPONENT(Rigidbody)

 public:
  float mass = 1.0f;
  float drag = 0.0f;           ///< linear drag: each step v *= 1 / (1 + drag * dt)
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  glm::vec3 velocity{0.0f};    ///< metres per second; kept current after each physics step

  /// Sets the velocity now (wakes the body).
  void setVelocity(const glm::vec3& v);
  /// Sets the drag.
  void setDrag(float d) { drag = d; }
  /// Switches between kinematic and simulated.
  void setKinematic(bool k) { isKinematic = k; }
  /// Adds a change of momentum through the centre of mass.
  void addImpulse(const glm::vec3& impulse);
  /// Adds a change of velocity regardless of mass.
  void addVelocity(const glm::vec3& dv) { setVelocity(velocity + dv); }
  /// Simulation settings as the physics world takes them.
  BodyDesc bodyDesc() const;

  /// Puts the object under physics (at the next step or query).
  void onEnabled() override;
  /// Hands the object back to its transform; the collider stays where the body left it.
  void onDisabled() override;

 private:
  friend class PhysicsSystem;
  Ref<Collider> collider_;
  BodyDesc synced_;          // what the world was last told
  bool registered_ = false;
};

}  // namespace pd
