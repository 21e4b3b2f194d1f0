#pragma once
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace pd {

/// Moves a focus between the controls a finger could tap, for players on a keyboard or a gamepad: the arrow
/// keys, the d-pad or the left stick move it to the nearest control in that direction, Enter, Space or A
/// presses it (a slider steps with left and right instead), Escape, Backspace or B fires `onBack`. The focus
/// ring shows only while the keys are in use; a touch or a click hides it. Only controls a tap at their centre
/// would reach are focusable, so a pop-up keeps the focus inside it. Put it last on its canvas, so its ring
/// is drawn over everything.
class FocusNavigator : public Graphic {
  PD_COMPONENT(FocusNavigator)
 public:
  FocusNavigator() { raycastTarget = false; color = {1.0f, 0.82f, 0.29f, 1.0f}; }
  /// The "back" control: Escape, Backspace or the gamepad's B.
  Event onBack;
  /// Pictures of the ring: round controls (about as wide as tall) and pill-shaped ones (at least 2.5 times as
  /// wide as tall); other controls, and a pill without a picture, get an outline with rounded corners.
  std::string roundSprite = "ring";
  std::string wideSprite;
  /// Seconds a held direction waits before repeating, then between repeats.
  float repeatDelay = 0.45f;
  float repeatInterval = 0.15f;

  /// Moves the focus "Up", "Down", "Left" or "Right" (the first move shows the ring on the default control).
  void Move(std::string direction);
  /// Presses and lets go of the focused control, as Enter does.
  void Submit();
  /// Fires onBack, as Escape does.
  void Cancel();
  /// The focused control's object, or null.
  SceneObject* focused() const;
  /// Whether the ring is shown.
  bool showing() const { return showing_; }
  /// Controls that can take the focus now, in drawing order.
  std::vector<Component*> candidates() const;

  void onFrame() override;
  void draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) override;

 private:
  void step(glm::vec2 direction);
  Component* focusedControl() const;
  Component* defaultControl(const std::vector<Component*>& list) const;
  void pressDown();
  void pressUp();
  void readDirections();

  Ref<Component> focus_;
  bool showing_ = false;
  bool held_ = false;       // the submit key holds the focused button down
  bool picked_ = false;     // the focus is the screen's default, not where the player moved it
  glm::vec2 stickDir_{0.0f};
  float stickNext_ = 0.0f;  // real time of the stick's next repeat
};

}  // namespace pd
