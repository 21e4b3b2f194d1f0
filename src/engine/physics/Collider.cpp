/*
 * Connects a component's shape fields with its entry in the physics world. Enabling and disabling
 * hand the collider to PhysicsSystem, and the methods used in between reach the world only while
 * id_ is valid. The fields are plain data: after code changes the geometry, rebuild() has the
 * system take it again.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsSystem.h"

namespace pd {

PD_REGISTER(Collider) {
  r.PD_FIELD(Collider, shape)
      .PD_FIELD(Collider, center)
      .PD_FIELD(Collider, size)
      .PD_FIELD(Collider, radius)
      .PD_FIELD(Collider, height)
      .PD_FIELD(Collider, isTrigger)
      .PD_FIELD(Collider, vertices)
      .PD_FIELD(Collider, triangles)
      .PD_FIELD(Collider, columns)
      .PD_FIELD(Collider, rows)
      .PD_FIELD(Collider, cellSize)
      .PD_FIELD(Collider, heights)
      .op("SetTrigger", &Collider::setTrigger)
      .op("Rebuild", &Collider::rebuild);
}

const std::string& Collider::tag() const { return object().tag(); }

// Copies the fields of all shape kinds whichever one is set; s.kind tells which of them count.
ShapeDesc Collider::shapeDesc() const {
  ShapeDesc s;
  s.kind = shape;
  s.center = center;
  s.size = size;
  s.radius = radius;
  s.height = height;
  s.vertices = vertices;
  s.indices.reserve(triangles.size());
  for (int i : triangles) s.indices.push_back(i < 0 ? UINT32_MAX : uint32_t(i));  // a negative index is refused
  s.columns = columns;
  s.rows = rows;
  s.cellSize = cellSize;
  s.heights = heights;
  return s;
}

void Collider::setTrigger(bool trigger) {
  isTrigger = trigger;
  lastTrigger_ = trigger;
  if (auto* p = PhysicsSystem::current(); p && inWorld()) p->world().setTrigger(id_, trigger);
}

void Collider::rebuild() {
  if (auto* p = PhysicsSystem::current(); p && inWorld()) p->rebuildCollider(*this);
}

// Falls back to a zero box at the origin, so callers should check inWorld() before trusting the
// result.
std::pair<glm::vec3, glm::vec3> Collider::bounds() const {
  if (auto* p = PhysicsSystem::current(); p && inWorld())
    if (auto b = p->world().bounds(id_)) return *b;
  return {glm::vec3(0.0f), glm::vec3(0.0f)};
}

void Collider::onEnabled() {
  if (Engine::exists()) PhysicsSystem::of(Engine::current()).addCollider(*this);
}

void Collider::onDisabled() {
  if (auto* p = PhysicsSystem::current()) p->removeCollider(*this);
}

}  // namespace pd
