/*
 * Registers the four public fields of NavMeshModifier with the engine registry and adds no
 * behaviour.
 */
#include "engine/nav/NavMeshModifier.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(NavMeshModifier) {
  r.PD_FIELD(NavMeshModifier, overrideArea)
      .PD_FIELD(NavMeshModifier, area)
      .PD_FIELD(NavMeshModifier, ignoreFromBuild)
      .PD_FIELD(NavMeshModifier, applyToChildren);
}

}  // namespace pd
