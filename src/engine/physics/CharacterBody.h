#pragma once
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace pd {

/// Shape and rules of a walking character.
struct CharacterSettings {
  float radius = 0.4f;
  float height = 1.8f;               ///< total, caps included
  float centerHeight = -1.0f;        ///< capsule centre above the feet; negative: height / 2
  float stepHeight = 0.35f;          ///< ledges up to this high are climbed while walking
  float floorMaxAngle = 0.7853982f;  ///< steepest walkable slope in radians (45 degrees)
  float skin = 0.01f;                ///< gap kept between the capsule and what it touches
  int maxSlides = 4;                 ///< sweeps per move before the rest of the motion is dropped
  int layer = 0;                     ///< the body's own layer (others' rays and sweeps see it there)
  uint32_t collisionMask = kAllLayers;  ///< layers it is stopped by
  uint64_t group = 0;                ///< colliders of this group (its own object) never stop it
  uint64_t user = 0;                 ///< owner value of its capsule collider
};

/// A kinematic capsule moved by "move and slide": it sweeps through the world, slides along what it
/// hits, climbs steps, keeps to the floor and reports whether it stands on one. Gravity is the caller's.
class CharacterBody {
 public:
  /// Adds the capsule to the world with its feet at `feet`.
  CharacterBody(PhysicsWorld& world, const CharacterSettings& settings, const glm::vec3& feet);
  /// Moves an existing capsule collider of the world (a scene's Collider); the body does not own it.
  CharacterBody(PhysicsWorld& world, const CharacterSettings& settings, ColliderId capsule, const glm::vec3& feet);
  /// Removes the capsule if the body made it.
  ~CharacterBody();
  CharacterBody(const CharacterBody&) = delete;
  CharacterBody& operator=(const CharacterBody&) = delete;

  /// Moves by velocity * dt with slides; returns the velocity that is left (into walls and floors removed).
  glm::vec3 moveAndSlide(const glm::vec3& velocity, float dt);
  /// Puts the feet somewhere without sweeping (the next move first pushes the capsule out of anything).
  void setPosition(const glm::vec3& feet);
  /// Where the feet are.
  glm::vec3 position() const { return feet_; }
  /// True if the last move ended standing on a walkable floor.
  bool isGrounded() const { return grounded_; }
  /// The floor's normal while grounded.
  glm::vec3 floorNormal() const { return floorNormal_; }
  /// True if the last move ran into a wall or steep slope.
  bool hitWall() const { return wall_; }
  /// What the last move touched, in order.
  const std::vector<SweepHitInfo>& contacts() const { return contacts_; }
  /// The capsule collider in the world.
  ColliderId collider() const { return collider_; }
  /// The settings it was made with.
  const CharacterSettings& settings() const { return settings_; }
  /// Turns the capsule on or off in the world (off: it neither blocks others nor is seen by rays).
  void setEnabled(bool enabled);

 private:
  glm::vec3 center() const { return feet_ + glm::vec3(0.0f, settings_.centerHeight, 0.0f); }
  void configure();
  bool sweep(const glm::vec3& from, const glm::vec3& motion, SweepHitInfo& hit) const;
  bool isFloor(const glm::vec3& n) const { return n.y >= cosFloor_; }
  bool floorAt(const SweepHitInfo& hit, float centerY, glm::vec3& normal) const;
  bool tryStep(glm::vec3& c, glm::vec3& motion);
  void probeFloor(glm::vec3& c, float reach);
  void place(const glm::vec3& feet);

  PhysicsWorld& world_;
  CharacterSettings settings_;
  ColliderId collider_{};
  bool owns_ = true;
  QueryFilter filter_;
  float cosFloor_ = 0.7071f;
  glm::vec3 feet_{0.0f};
  glm::vec3 floorNormal_{0.0f, 1.0f, 0.0f};
  bool grounded_ = false;
  bool wall_ = false;
  bool recoverAll_ = true;  // static scenery can only be inside the capsule after a teleport or a jam
  std::vector<SweepHitInfo> contacts_;
};

}  // namespace pd
