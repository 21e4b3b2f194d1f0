#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <glm/glm.hpp>

#include <string>

namespace pd {

class SceneObject;
class TypeInfo;
template <class T>
class Registrar;
class Routine;

/// What a collision-enter notification says about the other side.
struct Collision {
  Ref<Object> otherCollider;  ///< the other body's collider component
  Ref<SceneObject> other;     ///< the other body's object
  glm::vec3 point{0};         ///< a contact point in world space
  glm::vec3 normal{0, 1, 0};  ///< contact normal pointing toward this body
  glm::vec3 relativeVelocity{0};
};

/// A piece of behaviour attached to a scene object. The engine calls, in this order: created (once, the
/// first time its object is active), enabled, started (before its first frame), every frame, disabled,
/// destroyed. Hooks may change the tree; the engine re-checks state after each call.
class Component : public Object {
 public:
  ~Component() override;
  /// The registered type (name, fields, operations).
  virtual const TypeInfo& type() const = 0;

  SceneObject& object() const { return *object_; }
  /// Component switch; the hooks follow it together with the object's active flag.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  /// Starts a routine owned by this component; it runs to its first wait now.
  uint64_t startRoutine(Routine routine);
  /// Stops one routine started by this component.
  void stopRoutine(uint64_t id);
  /// Stops every routine of this component (delayed calls stay).
  void stopAllRoutines();
  /// Calls the registered operation `op` of this component after `delay` seconds of game time.
  void invoke(const std::string& op, float delay);
  /// Cancels pending delayed calls of `op` (all of them when `op` is empty).
  void cancelInvoke(const std::string& op = {});
  bool isInvoking(const std::string& op) const;

  /// Calls a registered operation of this component by name; false when it has none of that name.
  bool call(const std::string& op, const Arg& arg = {});

  // Lifecycle hooks.
  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}
  /// Another collider entered or left a trigger volume involving this object.
  virtual void onTriggerEnter(Ref<Object> otherCollider) { (void)otherCollider; }
  virtual void onTriggerExit(Ref<Object> otherCollider) { (void)otherCollider; }
  virtual void onCollisionEnter(const Collision& collision) { (void)collision; }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;   // onCreated has run
  bool live_ = false;      // onEnabled has run and onDisabled has not
  bool started_ = false;
  bool destroying_ = false;
  int32_t frameSlot_ = -1;  // index in the world's every-frame list
};

}  // namespace pd

/// Declares the registered-type plumbing inside a component class; PD_REGISTER (Registry.h) in the
/// class's .cpp defines it.
#define PD_COMPONENT(T)                                               \
 public:                                                              \
  static const ::pd::TypeInfo& staticType();                          \
  const ::pd::TypeInfo& type() const override { return staticType(); } \
                                                                      \
 private:
