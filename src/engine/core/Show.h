#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace pd {

/// Shows or hides an object a screen or panel refers to (sets it active or inactive); nothing when the
/// reference is empty or its object is gone.
inline void show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->setActive(shown);
}

}  // namespace pd
