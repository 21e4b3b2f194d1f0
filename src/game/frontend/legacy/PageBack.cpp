#include "game/frontend/legacy/PageBack.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace pd {

PD_REGISTER(PageBack) {
  r.PD_FIELD(PageBack, pages).PD_FIELD(PageBack, button).op("Back", &PageBack::Back);
}

void PageBack::Back() {
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    SceneObject* page = it->get();
    if (!page || !page->activeInHierarchy()) continue;
    // A page without a back control of its own (the carousel over the gun shop) leaves it to the one below.
    for (SceneObject* child : page->children())
      if (child->name() == button && child->activeInHierarchy())
        if (auto* b = child->getComponent<Button>(); b && b->interactable) {
          b->Click();
          return;
        }
  }
}

}  // namespace pd
