#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// The kit interface `I` behind a reference authored as an object path (the first component there that
/// implements it) or set in code to the component itself; nullptr when neither.
template <class I>
I* kitInterface(Object* target) {
  if (!target) return nullptr;
  if (auto* direct = dynamic_cast<I*>(target)) return direct;
  if (auto* o = dynamic_cast<SceneObject*>(target))
    for (auto& c : o->components())
      if (auto* i = dynamic_cast<I*>(c.get()); i && c->enabled()) return i;
  return nullptr;
}

}  // namespace pd
