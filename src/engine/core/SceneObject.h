#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace pd {

class World;

/// An object of a scene: name, tag, physics layer, active flag, transform, parent and children, components.
class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  /// The object's own flag ("show" / "hide").
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and under active parents: only then do its components get hooks.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  /// Survives scene loads (roots only; a child becomes a root first).
  bool persistent() const { return persistent_; }
  /// Set when destruction has been requested; such objects are skipped by lookups.
  bool destroying() const { return destroying_; }

  // Transform.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r);
  void setLocalScale(const glm::vec3& s);
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  /// Local-to-world matrix (cached until this object or a parent moves).
  const glm::mat4& worldMatrix() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  /// Turns the object so that its forward axis points at `target`.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  /// Moves under a new parent (nullptr: a root), keeping the world pose unless told otherwise.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i]; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// A descendant by a slash-separated relative path of names ("Panel/Button"), inactive ones included.
  SceneObject* find(std::string_view path) const;
  /// Absolute path from the scene root, "/Canvas/HUD/Alive".
  std::string path() const;
  bool isChildOf(const SceneObject* ancestor) const;
  World& world() const { return *world_; }

  // Components.
  template <class T, class... A>
  T& addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// Adds a component made elsewhere (the registry's factory).
  Component& attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  /// First T on this object or its descendants (depth first); inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  /// First T on this object or its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  // Messages by name.
  /// Calls operation `op` on every component here that has it; logs once when none has.
  bool sendMessage(const std::string& op, const Arg& arg = {});
  /// As sendMessage, on this object and then each ancestor.
  bool sendMessageUpwards(const std::string& op, const Arg& arg = {});

 private:
  friend class World;
  explicit SceneObject(World& world, std::string name);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  bool deliver(const std::string& op, const Arg& arg);
  void markDirty();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the world when the object goes live
  bool persistent_ = false;
  bool destroying_ = false;
  bool pendingBatch_ = false;  // created inside an open batch: no hooks yet
  size_t worldIndex_ = 0;  // position in the world's owning list
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_matrix_{1};
  mutable bool dirty_ = true;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace pd
