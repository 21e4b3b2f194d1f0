/*
 * Each late frame, fades the listed panel groups to nothing while one of the listed panels is
 * active in the hierarchy, and gives them back their own values otherwise. One shared reference to
 * the last cover enabled lets covered() answer without the caller holding a cover.
 */
#include "kits/controls/HudCover.h"

#include "engine/core/Registry.h"
#include "engine/ui/PanelGroup.h"

#include <algorithm>

namespace pd {

PD_REGISTER(HudCover) { r.PD_FIELD(HudCover, panels).PD_FIELD(HudCover, hide); }

bool HudCover::anyShown() const {
  return std::any_of(panels.begin(), panels.end(), [](const Ref<SceneObject>& p) {
    const SceneObject* o = p.get();
    return o && o->activeInHierarchy();
  });
}

namespace {
Ref<HudCover>& live() {
  static Ref<HudCover> cover;
  return cover;
}
}  // namespace

bool HudCover::covered() {
  const HudCover* c = live().get();
  return c && c->isActiveAndEnabled() && c->anyShown();
}

void HudCover::onEnabled() { live() = Ref<HudCover>(this); }

void HudCover::onDisabled() {
  if (live().get() == this) live() = {};
}

void HudCover::onLateFrame() {
  const bool on = anyShown();
  authored_.resize(hide.size());
  for (size_t i = 0; i < hide.size(); ++i) {
    SceneObject* o = hide[i].get();
    PanelGroup* g = o ? o->getComponent<PanelGroup>() : nullptr;
    if (!g) continue;
    Authored& a = authored_[i];
    // Captured once per slot, so a later frame can't take the faded 0 for the group's own alpha.
    // Slots go by index, so the order of hide must stay fixed.
    if (!a.known) a = {true, g->alpha, g->interactable};
    // Faded out and switched off, so neither a finger nor a mapped key works a control the panel covers.
    g->alpha = on ? 0.0f : a.alpha;
    g->interactable = on ? false : a.interactable;
  }
}

}  // namespace pd
