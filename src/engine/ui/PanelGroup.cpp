/*
 * Registers the group's fields and works out the combined group state of an object by climbing
 * from it to the root.
 */
#include "engine/ui/PanelGroup.h"

#include "engine/core/Registry.h"

#include <algorithm>

namespace pd {

PD_REGISTER(PanelGroup) {
  r.PD_FIELD(PanelGroup, alpha)
      .PD_FIELD(PanelGroup, interactable)
      .PD_FIELD(PanelGroup, blocksRaycasts)
      .PD_FIELD(PanelGroup, ignoreParentGroups);
}

GroupState GroupState::of(const SceneObject& object) {
  GroupState s;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->getComponents<PanelGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Noted rather than acted on at once, so the other groups on this same object still count;
      // only the ancestors are cut off.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace pd
