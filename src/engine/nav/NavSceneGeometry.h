#pragma once

#include <cstdint>

#include "engine/nav/NavGeometry.h"
#include "engine/physics/PhysicsTypes.h"

namespace pd {

class PhysicsWorld;
class World;

/// Gathers a scene's static colliders as navigation geometry, with the areas NavMeshModifiers give.
class NavSceneGeometry {
 public:
  /// Adds every active, solid collider without a rigid body on a layer of `layerMask`.
  static void collect(const World& world, const PhysicsWorld& physics, std::uint32_t layerMask,
                      std::uint8_t defaultArea, NavGeometry& out);
  /// Adds one collider's shape on an object placed by `objectToWorld` (round shapes as their boxes).
  static void addShape(const ShapeDesc& shape, const glm::mat4& objectToWorld, std::uint8_t area, NavGeometry& out);
};

}  // namespace pd
