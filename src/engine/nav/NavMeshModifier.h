#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAreas.h"

namespace pd {

/// Changes how the colliders of its object (and, by default, of its children) enter the
/// navigation mesh: another area, or left out of the build altogether.
class NavMeshModifier : public Component {
  PD_COMPONENT(NavMeshModifier)

 public:
  bool overrideArea = true;       ///< gives the colliders `area` instead of the surface's default
  int area = NavArea::NotWalkable;  ///< 0 walkable, 1 not walkable, 2.. level-specific
  bool ignoreFromBuild = false;   ///< leaves the colliders out of the mesh entirely
  bool applyToChildren = true;    ///< also governs the colliders of child objects
};

}  // namespace pd
