#pragma once
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandler.h"

namespace pd {

/// An on/off switch: a tap flips it, its check mark object is shown while on, and the change event gets the
/// new state.
class Toggle : public Component, public PointerHandler {
  PD_COMPONENT(Toggle)
 public:
  /// The state.
  bool isOn = false;
  /// Whether it can be flipped.
  bool interactable = true;
  /// Fired with the new state.
  Event onValueChanged;
  /// Check mark shown while on.
  Ref<SceneObject> graphic;

  /// Sets the state; the event fires when it changed.
  void setIsOn(bool on);
  /// Flips the state, as a tap does.
  void Click();

  bool acceptsPointer() const override { return interactable; }
  void pointerUp(const PointerEvent& e, bool inside) override;
  void onStart() override;

 private:
  void showGraphic();
};

}  // namespace pd
