#pragma once
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterBody.h"

namespace pd {

/// Walks its object with move-and-slide, using the capsule Collider on the same object as its body
/// (its radius, height and centre). Players and enemies call move() once per tick with their velocity.
class CharacterMover : public Component {
  PD_COMPONENT(CharacterMover)

 public:
  float stepHeight = 0.35f;  ///< highest ledge climbed while walking
  float slopeLimit = 45.0f;  ///< steepest walkable slope, degrees
  int collisionMask = -1;    ///< layers that stop it (-1: all)
  float skin = 0.01f;        ///< gap kept to what it touches

  /// Moves the object by velocity * dt with slides; returns the velocity that is left. Without a capsule
  /// collider in the world the object simply moves.
  glm::vec3 move(const glm::vec3& velocity, float dt);
  /// True if the last move ended on a walkable floor.
  bool isGrounded() const { return body_ && body_->isGrounded(); }
  /// The floor's normal while grounded.
  glm::vec3 floorNormal() const { return body_ ? body_->floorNormal() : glm::vec3(0, 1, 0); }
  /// True if the last move ran into a wall.
  bool hitWall() const { return body_ && body_->hitWall(); }

  /// Lets go of the capsule; the next move after enabling picks it up again.
  void onDisabled() override { body_.reset(); }

 private:
  std::unique_ptr<CharacterBody> body_;
  ColliderId bodyCollider_{};
};

}  // namespace pd
