#pragma once
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace pd {

class Scheduler;
class TypeInfo;

/// Owns every scene object and drives the component lifecycle: activation, starts, the every-frame
/// lists and deferred destruction.
class World {
 public:
  explicit World(Scheduler& scheduler);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// A new object; it goes live (created, enabled) at once unless a batch is open.
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  /// Requests destruction of an object (with its children) or a component. Its components are disabled
  /// now, so they leave queries at once; destruction completes at the end of the frame.
  void destroy(Object* target);
  /// Destruction after `delay` seconds of game time.
  void destroy(Object* target, float delay);
  /// A copy of `source` and its children with every registered field, references into the copy remapped.
  SceneObject& instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  /// As instantiate, placed at a world pose before any of its hooks run.
  SceneObject& instantiate(const SceneObject& source, SceneObject* parent, const glm::vec3& position,
                           const glm::quat& rotation);
  /// Keeps a root object across scene loads.
  void markPersistent(SceneObject& object);

  /// Objects created inside a batch get their hooks only when the outermost batch closes, in tree order.
  void beginBatch() { ++batch_; }
  void endBatch();

  // Lookups (objects being destroyed are skipped).
  const std::vector<SceneObject*>& roots() const { return roots_; }
  /// First active object with this name (depth first over the roots).
  SceneObject* findByName(std::string_view name) const;
  /// Object at an absolute path "/A/B/C" (inactive ones included).
  SceneObject* findPath(std::string_view path) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  /// First component of type T on an active object.
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (auto* r : roots_)
      if (!r->destroying())
        if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* r : roots_)
      if (!r->destroying())
        for (auto* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  /// First component of a registered type (by name) on an active object.
  Component* findComponentOfType(const TypeInfo& type) const;

  // Frame steps, called by the engine.
  void runStarts();
  void dispatchFrame();
  void dispatchLateFrame();
  void flushDestroyed();
  /// Destroys every object that is not persistent, now (scene change).
  void unloadScene();
  /// Destroys everything, now.
  void clear();

  size_t objectCount() const { return objects_.size(); }
  size_t liveComponentCount() const { return frameCount_; }

  // Used by SceneObject and Component.
  void refreshActivation(SceneObject& root);
  void refreshComponent(Component& c);
  void componentAttached(Component& c);
  void reparented(SceneObject& o, SceneObject* oldParent);
  Scheduler& scheduler() { return scheduler_; }

 private:
  void goLive(Component& c);
  void goDormant(Component& c);
  void collect(SceneObject& o, std::vector<SceneObject*>& out) const;
  /// The searches' one walk: live objects depth first (an object before its children, siblings in order),
  /// inactive and dying subtrees skipped; stops at the first object `visit` answers true for and returns it.
  template <class Visit>
  SceneObject* firstLive(Visit visit) const;
  void destroyNow(SceneObject& o);
  void destroyComponentNow(Component& c);
  void removeRoot(SceneObject* o);
  SceneObject& copyTree(const SceneObject& source, SceneObject* parent, std::vector<std::pair<HandleId, HandleId>>& map);

  Scheduler& scheduler_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> frameList_;  // live components, null where one left; compacted each frame
  size_t frameCount_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<SceneObject>> batched_;
  int batch_ = 0;
  int walking_ = 0;  // >0 while iterating the every-frame list
};

}  // namespace pd
