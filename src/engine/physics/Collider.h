#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"

PD_ENUM(pd::ShapeKind, "Box", "Sphere", "Capsule", "Mesh", "Heightfield");

namespace pd {

class PhysicsSystem;

/// A collision shape on a scene object, solid or a trigger volume. It sits on its object's physics layer
/// and answers queries with its object's tag; it takes part in physics only while active and enabled.
class Collider : public Component {
  PD_COMPONENT(Collider)

 public:
  ShapeKind shape = ShapeKind::Box;  ///< which of the fields below describe the geometry
  glm::vec3 center{0.0f};            ///< offset from the object's origin, in local space
  glm::vec3 size{1.0f};              ///< box: full extents
  float radius = 0.5f;               ///< sphere and capsule
  float height = 2.0f;               ///< capsule: total height along local Y
  bool isTrigger = false;            ///< reports enter and exit instead of blocking
  std::vector<glm::vec3> vertices;   ///< mesh vertices (static colliders only)
  std::vector<int> triangles;        ///< mesh: three vertex indices per triangle
  int columns = 0;                   ///< heightfield samples along +X
  int rows = 0;                      ///< heightfield samples along +Z
  float cellSize = 1.0f;             ///< heightfield sample spacing
  std::vector<float> heights;        ///< heightfield heights, row by row from the local origin

  /// The object's tag (what trigger and hit handlers look at).
  const std::string& tag() const;
  /// The collider's id in the physics world; invalid while it is out of the simulation.
  ColliderId id() const { return id_; }
  /// True while the collider is in the physics world.
  bool inWorld() const { return id_.valid(); }
  /// Switches between trigger and solid at run time.
  void setTrigger(bool trigger);
  /// Re-reads the shape fields after code changed them.
  void rebuild();
  /// World-space bounds (a zero box while out of the world).
  std::pair<glm::vec3, glm::vec3> bounds() const;
  /// The collider's geometry as the physics world takes it.
  ShapeDesc shapeDesc() const;

  /// Joins the physics world (at the next step or query).
  void onEnabled() override;
  /// Leaves the physics world at once, ending its trigger touches.
  void onDisabled() override;

 private:
  friend class PhysicsSystem;
  ColliderId id_{};
  bool lastTrigger_ = false;
  bool moved_ = false;  // its object has moved since it was created: triggers watch it
};

}  // namespace pd
