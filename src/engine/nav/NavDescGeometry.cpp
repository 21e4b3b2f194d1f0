/*
 * Reads navigation input straight from a scene description, with no live objects. Both entry
 * points walk the active object trees from the roots, building world matrices on the way down.
 * findSurface() turns the first enabled surface component into build settings, a layer mask and a
 * default area; a caller can hand the last two to collect(), which filters the colliders, settles
 * each one's area through the modifiers and passes the shapes to NavSceneGeometry.
 */
#include "engine/nav/NavDescGeometry.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"
#include "engine/nav/NavAreas.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/physics/Collider.h"

namespace pd {
namespace {

// Field reading with the engine's own rules, for a description checked already: nothing can fail here.
class QuietContext final : public FieldContext {
 public:
  bool validateOnly() const override { return false; }
  // There are no live objects to point at here, so references are left unresolved.
  bool resolve(const std::string&, const TypeInfo*, Ref<Object>&) override { return false; }
};

// Leaves out untouched when the key is absent, so the defaults set by the caller stand.
template <class T>
void get(const nlohmann::json& fields, const char* key, T& out) {
  auto it = fields.find(key);
  if (it == fields.end()) return;
  QuietContext ctx;
  FieldTraits<T>::read(*it, &out, ctx);
}

// Returns the first enabled component of that type; a disabled one counts as absent.
const ObjectDesc::ComponentDesc* component(const ObjectDesc& o, const char* type) {
  for (auto& c : o.components)
    if (c.type && c.type->name == type && c.enabled) return &c;
  return nullptr;
}

glm::mat4 localMatrix(const ObjectDesc& o) {
  // Scale acts first, then rotation, then translation: with position x = 1 and scale 2, a local
  // point at x = 1 lands at x = 3.
  return glm::translate(glm::mat4(1), o.position) * glm::mat4_cast(o.rotation) * glm::scale(glm::mat4(1), o.scale);
}

// Walks the active objects with their world matrices.
void walkActive(const ObjectDesc& o, const glm::mat4& parent,
                const std::function<void(const ObjectDesc&, const glm::mat4&)>& visit) {
  // An inactive object hides its whole subtree, active children included.
  if (!o.active) return;
  const glm::mat4 world = parent * localMatrix(o);
  visit(o, world);
  for (auto& child : o.children) walkActive(*child, world, visit);
}

// These defaults apply to fields the description leaves out, so a bare modifier marks its object
// and its children as not walkable.
struct Modifier {
  bool overrideArea = true;
  int area = NavArea::NotWalkable;
  bool ignoreFromBuild = false;
  bool applyToChildren = true;
};

std::optional<Modifier> modifierOn(const ObjectDesc& o) {
  const auto* c = component(o, "NavMeshModifier");
  if (!c) return std::nullopt;
  Modifier m;
  get(c->fields, "overrideArea", m.overrideArea);
  get(c->fields, "area", m.area);
  get(c->fields, "ignoreFromBuild", m.ignoreFromBuild);
  get(c->fields, "applyToChildren", m.applyToChildren);
  return m;
}

// The modifier that governs an object: its own, else the nearest ancestor's that reaches children.
std::optional<Modifier> modifierOf(const ObjectDesc& o) {
  // The object's own modifier wins even when applyToChildren is off. An ancestor with it off is
  // passed over and the search goes on upwards.
  if (auto m = modifierOn(o)) return m;
  for (const ObjectDesc* p = o.parent; p; p = p->parent)
    if (auto m = modifierOn(*p); m && m->applyToChildren) return m;
  return std::nullopt;
}

ShapeDesc shapeOf(const nlohmann::json& f) {
  ShapeDesc s;
  get(f, "shape", s.kind);
  get(f, "center", s.center);
  get(f, "size", s.size);
  get(f, "radius", s.radius);
  get(f, "height", s.height);
  get(f, "vertices", s.vertices);
  std::vector<int> triangles;
  get(f, "triangles", triangles);
  // Negative indices all become UINT32_MAX instead of wrapping to assorted large values.
  for (int i : triangles) s.indices.push_back(i < 0 ? UINT32_MAX : uint32_t(i));
  get(f, "columns", s.columns);
  get(f, "rows", s.rows);
  get(f, "cellSize", s.cellSize);
  get(f, "heights", s.heights);
  return s;
}

bool roundOrBox(ShapeKind k) { return k == ShapeKind::Box || k == ShapeKind::Sphere || k == ShapeKind::Capsule; }

}  // namespace

std::optional<NavDescGeometry::Surface> NavDescGeometry::findSurface(const SceneDesc& scene) {
  std::optional<Surface> found;
  for (auto& root : scene.roots) {
    walkActive(*root, glm::mat4(1), [&](const ObjectDesc& o, const glm::mat4&) {
      // The walk cannot be stopped midway, so once a surface is found the remaining visits do
      // nothing; the outer loop then skips the other roots.
      const auto* c = found ? nullptr : component(o, "NavMeshSurface");
      if (!c) return;
      NavSurfaceFields fields;
      const auto& f = c->fields;
      get(f, "agentRadius", fields.agentRadius);
      get(f, "agentHeight", fields.agentHeight);
      get(f, "agentClimb", fields.agentClimb);
      get(f, "agentSlope", fields.agentSlope);
      get(f, "cellSize", fields.cellSize);
      get(f, "cellHeight", fields.cellHeight);
      get(f, "tileSize", fields.tileSize);
      get(f, "minRegionArea", fields.minRegionArea);
      get(f, "layerMask", fields.layerMask);
      get(f, "defaultArea", fields.defaultArea);
      get(f, "useBounds", fields.useBounds);
      get(f, "boundsCenter", fields.boundsCenter);
      get(f, "boundsSize", fields.boundsSize);
      Surface s;
      s.settings = fields.settings();
      s.layerMask = static_cast<std::uint32_t>(fields.layerMask);
      // Clamped before narrowing to a byte: 20 becomes 15, and -3 becomes 0 rather than 253.
      s.area = static_cast<std::uint8_t>(std::clamp(fields.defaultArea, 0, NavArea::Count - 1));
      found = s;
    });
    if (found) break;
  }
  return found;
}

void NavDescGeometry::collect(const SceneDesc& scene, std::uint32_t layerMask, std::uint8_t defaultArea,
                              NavGeometry& out) {
  for (auto& root : scene.roots) {
    walkActive(*root, glm::mat4(1), [&](const ObjectDesc& o, const glm::mat4& world) {
      // The range test comes first because shifting by a negative amount or by 32 is undefined. A
      // mask of 5 selects layers 0 and 2.
      if (o.layer < 0 || o.layer >= 32 || !(layerMask & (1u << o.layer))) return;
      // A rigid body takes the first solid box, sphere or capsule of its object as its shape.
      bool bodyShapeTaken = component(o, "Rigidbody") == nullptr;
      for (auto& c : o.components) {
        if (!c.type || c.type->name != "Collider" || !c.enabled) continue;
        bool trigger = false;
        get(c.fields, "isTrigger", trigger);
        // Triggers leave before the rigid body test, so a trigger never uses up the body's shape.
        if (trigger) continue;
        ShapeDesc shape = shapeOf(c.fields);
        // On a body with a box and then a sphere, the box is skipped and the sphere is still
        // collected. Other shape kinds do not count as the body's shape.
        if (!bodyShapeTaken && roundOrBox(shape.kind)) {
          bodyShapeTaken = true;
          continue;
        }
        std::uint8_t area = defaultArea;
        // Looked up per collider, so an ignored object adds nothing, while a modifier that does
        // not override keeps the default area.
        if (auto m = modifierOf(o)) {
          if (m->ignoreFromBuild) continue;
          if (m->overrideArea) area = static_cast<std::uint8_t>(std::clamp(m->area, 0, NavArea::Count - 1));
        }
        NavSceneGeometry::addShape(shape, world, area, out);
      }
    });
  }
}

}  // namespace pd
