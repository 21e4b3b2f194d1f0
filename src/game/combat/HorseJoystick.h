#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace pd {

/// Which axes the horse's stick moves along.
enum class HorseAxes { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

/// The horse's on-screen stick, on its knob: dragging moves the knob up to `MovementRange` pixels along
/// each axis, publishes the two axis values by name and steers the horse through the four bool
/// parameters of its animation controller ("Run", "Back", "TurnRight", "TurnLeft").
class HorseJoystick : public Component, public PointerHandler {
  PD_COMPONENT(HorseJoystick)
 public:
  int MovementRange = 100;               ///< largest knob travel along each axis, screen pixels
  HorseAxes axesToUse = HorseAxes::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  Ref<SceneObject> HorseRider;           ///< the object whose animation controller steers the horse

  /// Runs the axis update for a knob offset from its start, in pixels with y up.
  void UpdateVirtualAxes(glm::vec2 offset);
  /// Holds the knob at an offset (pixels, y up, within the range) as a finger would: keys and gamepads ride
  /// through this.
  void hold(glm::vec2 offset);
  /// The knob's offset from its start now, pixels with y up.
  glm::vec2 offset() const { return offset_; }

  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  /// Takes the knob's authored spot as its start: at creation, the moment its controls are first shown, so a
  /// finger already on it before its first frame moves it from there.
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;

 private:
  bool useX() const { return axesToUse != HorseAxes::OnlyVertical; }
  bool useY() const { return axesToUse != HorseAxes::OnlyHorizontal; }
  void place(glm::vec2 offset);
  glm::vec2 start_{0};      // the knob's anchored position when it was created (canvas units, y down)
  glm::vec2 centre_{0};     // the knob's centre on screen when the finger went down
  float scale_ = 1;         // screen pixels per canvas unit
  glm::vec2 offset_{0};
  bool ownsX_ = false, ownsY_ = false;
};

}  // namespace pd

PD_ENUM(pd::HorseAxes, "Both", "OnlyHorizontal", "OnlyVertical");
