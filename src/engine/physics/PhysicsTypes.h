#pragma once
// Plain records shared by the physics world, its queries and the character body.
#include <compare>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace pd {

/// Number of physics layers; a collider sits on exactly one of them.
inline constexpr int kPhysicsLayerCount = 32;
/// Layer mask that selects every layer.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Names one collider of a PhysicsWorld: a slot index and a generation that goes stale on removal.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live collider
  /// True when the id was ever issued (it may still be stale).
  constexpr bool valid() const { return generation != 0; }
  /// Packs the id into one integer (handy as a map key).
  constexpr uint64_t bits() const { return (uint64_t(generation) << 32) | index; }
  friend constexpr auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

/// The kinds of collision shape a scene can author.
enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh, Heightfield };

/// Geometry of a collider, in the owning object's local space (before its scale).
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};        ///< offset of the shape from the object's origin
  glm::vec3 size{1.0f};          ///< box: full extents
  float radius = 0.5f;           ///< sphere and capsule radius
  float height = 2.0f;           ///< capsule: total height along local Y, caps included
  std::vector<glm::vec3> vertices;  ///< mesh: vertex positions
  std::vector<uint32_t> indices;    ///< mesh: three indices per triangle
  int columns = 0;               ///< heightfield: samples along +X
  int rows = 0;                  ///< heightfield: samples along +Z
  float cellSize = 1.0f;         ///< heightfield: distance between samples
  std::vector<float> heights;    ///< heightfield: rows*columns heights, row-major, starting at the local origin
};

/// Everything needed to add a collider to the world.
struct ColliderDesc {
  ShapeDesc shape;
  bool isTrigger = false;  ///< reports overlaps instead of blocking
  int layer = 0;           ///< 0..31
  uint64_t group = 0;      ///< colliders sharing a non-zero group (one object) never touch each other
  uint64_t user = 0;       ///< opaque value for the owner, handed back with hits and events
};

/// Where an object is: world position, rotation and the (lossy) world scale.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

/// The simulation settings of a rigid body attached to a collider.
struct BodyDesc {
  float mass = 1.0f;
  float drag = 0.0f;          ///< linear drag: v *= 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;  ///< same for the spin
  bool isKinematic = false;   ///< moved by its object's transform, pushes simulated bodies
  bool useGravity = true;
  bool freezeRotation = false;
  glm::vec3 velocity{0.0f};
};

/// Which colliders a query considers.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = false;  ///< triggers are invisible to queries unless asked for
  ColliderId exclude{};      ///< one collider to skip (usually the caster's own)
  uint64_t excludeGroup = 0; ///< skip every collider of this group (the caster's object)
  bool skipIgnoredOfExclude = false;  ///< also skip what `exclude` was told to ignore (sweeps of a mover)
  bool mobileOnly = false;            ///< only colliders that move (bodies, characters, moved objects)
};

/// The first thing a ray struck.
struct RayHitInfo {
  ColliderId collider{};
  uint64_t user = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

/// The first thing a swept capsule struck.
struct SweepHitInfo {
  ColliderId collider{};
  uint64_t user = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float fraction = 1.0f;  ///< share of the motion travelled before the touch
};

/// What a physics notification reports.
enum class PhysicsEventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

/// One notification between two colliders; delivered to the owners of both.
struct PhysicsEvent {
  PhysicsEventKind kind = PhysicsEventKind::TriggerEnter;
  ColliderId a{};
  ColliderId b{};
  uint64_t userA = 0;
  uint64_t userB = 0;
  glm::vec3 point{0.0f};          ///< collisions: a contact point
  glm::vec3 normal{0.0f};         ///< collisions: contact normal pointing from b to a
  glm::vec3 relativeVelocity{0.0f};  ///< collisions: velocity of a relative to b at the first touch
};

}  // namespace pd
