/*
 * Turns the colliders of a world into navigation geometry. collect filters them, settles each
 * one's area from its governing modifier, and hands shape and world matrix to addShape, which
 * appends a box, mesh or heightfield. No state is kept between calls, and the output is added to
 * without being cleared first.
 */
#include "engine/nav/NavSceneGeometry.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace pd {
namespace {

// The modifier that governs an object: its own, else the nearest ancestor's that reaches children.
const NavMeshModifier* modifierOf(const SceneObject& o) {
  if (auto* m = o.getComponent<NavMeshModifier>(); m && m->isActiveAndEnabled()) return m;
  // An inactive modifier is passed over instead of ending the search, so a farther ancestor can
  // still decide.
  for (const SceneObject* p = o.parent(); p; p = p->parent()) {
    if (auto* m = p->getComponent<NavMeshModifier>(); m && m->isActiveAndEnabled() && m->applyToChildren) return m;
  }
  return nullptr;
}

}  // namespace

void NavSceneGeometry::collect(const World& world, const PhysicsWorld& physics, std::uint32_t layerMask,
                               std::uint8_t defaultArea, NavGeometry& out) {
  for (const Collider* c : world.findComponents<Collider>()) {
    if (!c->isActiveAndEnabled() || !c->inWorld() || c->isTrigger || physics.hasBody(c->id())) continue;
    const int layer = c->object().layer();
    // The range test must come first: shifting by a negative count or by 32 and more is undefined.
    // Layer 3 tests the bit of value 8.
    if (layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) continue;
    std::uint8_t area = defaultArea;
    if (const NavMeshModifier* m = modifierOf(c->object())) {
      if (m->ignoreFromBuild) continue;
      // Clamped before the cast, since 300 would otherwise wrap to 44 in eight bits.
      if (m->overrideArea) area = static_cast<std::uint8_t>(std::clamp(m->area, 0, NavArea::Count - 1));
    }
    addShape(c->shapeDesc(), c->object().worldMatrix(), area, out);
  }
}

void NavSceneGeometry::addShape(const ShapeDesc& s, const glm::mat4& objectToWorld, std::uint8_t area,
                                NavGeometry& out) {
  // Translating on the right keeps the centre in the object's own space, so the object's rotation
  // and scale apply to it.
  const glm::mat4 local = glm::translate(objectToWorld, s.center);
  switch (s.kind) {
    case ShapeKind::Box:
      out.addBox(local, s.size * 0.5f, area);
      break;
    case ShapeKind::Sphere:
      out.addBox(local, glm::vec3(s.radius), area);
      break;
    // A height of 0.6 with radius 0.5 gives a half height of 0.5, not 0.3.
    case ShapeKind::Capsule:
      // Round shapes block like their boxes; nobody walks on a capsule.
      out.addBox(local, glm::vec3(s.radius, std::max(s.height * 0.5f, s.radius), s.radius), area);
      break;
    case ShapeKind::Mesh: {
      const std::vector<int> indices(s.indices.begin(), s.indices.end());
      out.addMesh(s.vertices, indices, local, area);
      break;
    }
    case ShapeKind::Heightfield:
      out.addHeightfield(s.heights, s.columns, s.rows, glm::vec2(s.cellSize), local, area);
      break;
  }
}

}  // namespace pd
