/*
 * Turns a scenario's path into a scene object in two stages: the first step picks a starting
 * object, and what remains is looked up beneath it. Paths with a leading slash skip this and go to
 * the world whole. A failed lookup returns null with its reason in `error`; a successful one
 * leaves `error` untouched.
 */
#include "engine/automation/ObjectPath.h"

#include "engine/core/PathStep.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace pd {

SceneObject* ObjectPath::resolve(const World& world, std::string_view path, std::string& error) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // A path made only of slashes has been trimmed to "/" by now, so it fails like an empty one.
  if (path.empty() || path == "/") {
    error = "empty object path";
    return nullptr;
  }
  if (path.front() == '/') {
    if (SceneObject* o = world.findPath(path)) return o;
    error = "no object at " + std::string(path);
    return nullptr;
  }
  std::string_view below = path;
  // Splits "@Door/Handle" into head "@Door" and below "Handle". The path is neither empty nor
  // slash-led here, so head has a first character to test.
  const std::string_view head = takePathStep(below);
  SceneObject* start = nullptr;
  if (head.front() == '@') {
    const std::string typeName(head.substr(1));
    const TypeInfo* type = Registry::find(typeName);
    if (!type) {
      error = "unknown component type \"" + typeName + "\"";
      return nullptr;
    }
    if (Component* c = world.findComponentOfType(*type)) start = &c->object();
    if (!start) {
      error = "no active object with component " + typeName;
      return nullptr;
    }
  } else if (head.front() == '#') {
    start = world.findWithTag(head.substr(1));
    if (!start) {
      error = "no active object tagged \"" + std::string(head.substr(1)) + "\"";
      return nullptr;
    }
  } else {
    start = world.findByName(head);
    if (!start) {
      error = "no active object named \"" + std::string(head) + "\"";
      return nullptr;
    }
  }
  // A path of one step names the starting object itself.
  if (below.empty()) return start;
  if (SceneObject* o = start->find(below)) return o;
  error = "no object \"" + std::string(below) + "\" under " + start->path();
  return nullptr;
}

Component* ObjectPath::component(const SceneObject& object, const TypeInfo& type) {
  for (auto& c : object.components())
    if (type.isInstance(*c)) return c.get();
  return nullptr;
}

}  // namespace pd
