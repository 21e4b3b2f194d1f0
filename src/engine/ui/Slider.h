#pragma once
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandler.h"

namespace pd {

class UiRect;

/// Which way a slider's value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value in a range set by dragging along the slider. The change event gets the new value as a float.
/// Its fill rectangle stretches to the value and its handle follows it.
class Slider : public Component, public PointerHandler {
  PD_COMPONENT(Slider)
 public:
  /// The range and the value in it.
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  /// Rounds the value to integers.
  bool wholeNumbers = false;
  /// Whether it can be dragged.
  bool interactable = true;
  /// Which way the value grows.
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Fired with the new value.
  Event onValueChanged;
  /// Optional bar stretched to the value and handle placed at it.
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;

  /// Sets the value (kept in range, rounded for whole numbers); the change event fires when it changed.
  void setValue(float v);
  /// As setValue, without the event.
  void setValueWithoutNotify(float v);
  /// The value as a fraction of the range.
  float normalizedValue() const;

  bool acceptsPointer() const override { return interactable; }
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void onStart() override;

 private:
  float constrain(float v) const;
  void fromPointer(const PointerEvent& e);
  void updateVisuals();
};

}  // namespace pd

PD_ENUM(pd::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
