#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/PanelGroup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pd {

/// Switching between full-screen panels as the menu and the store do: the panel named `name` becomes
/// `current` (its own opacity untouched, so the fade starts from where it is); every other one goes see-through
/// and deaf. Returns whether a panel of that name was found; when none is, every panel is hidden and `current`
/// stays.
inline bool showOnlyPanel(const std::vector<Ref<PanelGroup>>& panels, const std::string& name,
                          Ref<PanelGroup>& current) {
  bool found = false;
  for (const Ref<PanelGroup>& ref : panels) {
    PanelGroup* cg = ref.get();
    if (!cg) continue;
    if (cg->object().name() == name) {
      current = ref;
      found = true;
    } else {
      cg->alpha = 0;
      cg->interactable = false;
      cg->blocksRaycasts = false;
    }
  }
  return found;
}

/// One frame of a panel's fade-in at `speed` opacity units per `seconds`: raises the opacity towards 1, never
/// past it; on the first frame it finds the panel fully opaque it lets input in and returns true (the fade is
/// over). So a panel never takes input while it fades, only from the frame after it became opaque.
inline bool fadeInStep(PanelGroup& cg, float speed, float seconds) {
  if (cg.alpha != 1.0f) {
    cg.alpha = std::min(1.0f, cg.alpha + speed * seconds);
    return false;
  }
  cg.interactable = true;
  cg.blocksRaycasts = true;
  return true;
}

}  // namespace pd
