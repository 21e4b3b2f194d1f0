#include "engine/nav/NavMeshModifier.h"

namespace pd {

PD_REGISTER(NavMeshModifier) {
  r.field("overrideArea", &NavMeshModifier::overrideArea)
      .field("area", &NavMeshModifier::area)
      .field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
      .field("applyToChildren", &NavMeshModifier::applyToChildren);
}

}  // namespace pd
