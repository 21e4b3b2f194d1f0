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
  authored_.resize(hide.size(), -1.0f);
  for (size_t i = 0; i < hide.size(); ++i) {
    SceneObject* o = hide[i].get();
    PanelGroup* g = o ? o->getComponent<PanelGroup>() : nullptr;
    if (!g) continue;
    if (authored_[i] < 0) authored_[i] = g->alpha;
    g->alpha = on ? 0.0f : authored_[i];
  }
}

}  // namespace pd
