#include "game/combat/DragHandeler.h"

#include "engine/core/Registry.h"
#include "game/core/KitLookup.h"
#include "game/mission/GameplayController.h"
#include "kits/character/KitSeams.h"
#include "kits/controls/TouchPad.h"

namespace pd {

PD_REGISTER(DragHandeler) {
  r.PD_FIELD(DragHandeler, touchPad)
      .PD_FIELD(DragHandeler, MouseLook)
      .PD_FIELD(DragHandeler, PointerPosition);
}

void DragHandeler::onFrame() {
  TouchPad* pad = touchPad.get();
  if (!pad || !pad->isActiveAndEnabled()) return;
  bool dragged = pad->isDragging();
  if (dragged) {
    if (!GameplayController::noAcess) GameplayController::touchPressed = true;
    PointerPosition = {pad->Horizontal(), pad->Vertical()};
  } else {
    PointerPosition = {0, 0};
  }
  if (auto* look = kitInterface<KitLook>(MouseLook.get())) {
    look->allowAiming(dragged);
    look->setPointer(PointerPosition);
  }
}

}  // namespace pd
