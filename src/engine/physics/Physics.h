#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace pd {

class Collider;
class SceneObject;

/// What a ray struck first.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<SceneObject> object;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

/// Class-wide physics queries and settings of the running engine. Triggers are invisible to queries unless asked.
class Physics {
 public:
  /// Casts a ray (direction need not be unit length); true and the first hit if it strikes a masked collider.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask = kAllLayers);
  /// As Raycast, passing through every collider of `ignore` (the caster itself); triggers count when asked.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, const SceneObject* ignore, bool hitTriggers = false);
  /// Every masked collider touching the sphere.
  static std::vector<Ref<Collider>> OverlapSphere(const glm::vec3& center, float radius,
                                                  uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// Stops (or restores) contacts and trigger notifications between two colliders.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  /// A mask of the numbered layers.
  static uint32_t LayerMask(std::initializer_list<int> layers);
};

}  // namespace pd
