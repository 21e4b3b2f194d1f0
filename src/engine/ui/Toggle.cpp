/*
 * Flips a state by tap or by call, keeping the check mark object in step before the event fires.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(Toggle) {
  r.PD_FIELD(Toggle, isOn)
      .PD_FIELD(Toggle, interactable)
      .PD_FIELD(Toggle, onValueChanged)
      .PD_FIELD(Toggle, graphic)
      .op("setIsOn", &Toggle::setIsOn)
      .op("Click", &Toggle::Click);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  showGraphic();
  onValueChanged.invoke(Arg{isOn});
}

void Toggle::Click() {
  // The switch guards only clicks; setIsOn changes the state regardless.
  if (interactable) setIsOn(!isOn);
}

void Toggle::pointerUp(const PointerEvent&, bool inside) {
  if (inside) Click();
}

// Matches the check mark to the initial state without firing the event.
void Toggle::onStart() { showGraphic(); }

void Toggle::showGraphic() {
  if (SceneObject* g = graphic.get()) g->setActive(isOn);
}

}  // namespace pd
