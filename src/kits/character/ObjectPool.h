#pragma once
#include "engine/core/SceneObject.h"

#include <unordered_map>

namespace pd {

/// The kit's object pool: copies of effect templates (sparks, bullet marks, shells) kept under one root
/// transform and reused in turn, so firing never creates or destroys objects once the pool is warm.
class ObjectPool : public Component {
  PD_COMPONENT(ObjectPool)
 public:
  Ref<SceneObject> impactTemplate;  ///< spark left where a round strikes
  Ref<SceneObject> markTemplate;    ///< bullet mark left on the struck surface
  int perTemplate = 48;             ///< copies of each template before the oldest is reused

  /// The live pool of the scene, or nullptr.
  static ObjectPool* instance();
  /// The root transform pooled objects return under.
  SceneObject& root() const { return object(); }
  /// A copy of `source` shown at a pose, under `parent` (the pool's root when null).
  SceneObject* spawn(const SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                     SceneObject* parent = nullptr);
  /// Puts a pooled object back under the root, hidden.
  void release(SceneObject& pooled);
  /// Takes back every bullet mark stuck anywhere under `holder` (hidden ones too), before it goes away.
  /// Returns how many.
  int reclaimFrom(SceneObject& holder);

  void onCreated() override;
  void onDestroyed() override;

 private:
  struct Ring {
    std::vector<Ref<SceneObject>> items;
    size_t next = 0;
  };
  std::unordered_map<uint64_t, Ring> rings_;
};

}  // namespace pd
