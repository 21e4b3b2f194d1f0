#pragma once
#include <string>
#include <string_view>

namespace pd {

class World;
class SceneObject;
class Component;
class TypeInfo;

/// Finds objects the way scenarios name them, without knowing a scene's layout:
/// `/A/B` from the scene root (hidden objects included), `Name/B` from the first active object of that
/// name, `@Type/B` from the first active object carrying a component of that registered type, and
/// `#tag/B` from the first active object with that tag.
class ObjectPath {
 public:
  /// The object named by `path`, or null with the reason in `error`.
  static SceneObject* resolve(const World& world, std::string_view path, std::string& error);
  /// The first component of `type` (or a type derived from it) on `object`.
  static Component* component(const SceneObject& object, const TypeInfo& type);
};

}  // namespace pd
