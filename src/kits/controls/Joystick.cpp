/*
 * Turns a finger's offset from the stick's centre, or a value fed by another device, into one
 * deflection of length at most 1. Pointer events write touch_, setExternal() writes external_ and
 * stamps its frame, and axes() chooses between them, the finger first. Both routes end in
 * placeKnob(), so the drawn knob follows the input.
 */
#include "kits/controls/Joystick.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(Joystick) {
  r.PD_FIELD(Joystick, radius)
      .PD_FIELD(Joystick, activated)
      .PD_FIELD(Joystick, knob)
      .PD_FIELD(Joystick, hideWhenOff);
}

namespace {
glm::vec2 limitLength(glm::vec2 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Scaled as a whole rather than clamped per axis, which keeps the direction: (3, 4) becomes
  // (0.6, 0.8), while (0.3, 0.4) passes unchanged.
  return len > 1.0f ? v / len : v;
}
uint64_t frameNow() { return Engine::exists() ? Engine::current().clocks().frame : 0; }
}  // namespace

glm::vec2 Joystick::axes() const {
  if (!activated || !isActiveAndEnabled()) return {0.0f, 0.0f};
  if (held_) return touch_;
  // A value fed last frame still counts, so the order of frame updates cannot make it flicker.
  if (hasExternal_ && externalFrame_ + 1 >= frameNow()) return external_;
  return {0.0f, 0.0f};
}

void Joystick::setExternal(glm::vec2 value) {
  // NaN has to go first: a NaN length fails the test in limitLength() and would pass through.
  external_ = limitLength(glm::vec2(std::isnan(value.x) ? 0.0f : value.x, std::isnan(value.y) ? 0.0f : value.y));
  externalFrame_ = frameNow();
  hasExternal_ = true;
  placeKnob();
}

void Joystick::pointerDown(const PointerEvent& e) {
  held_ = true;
  follow(e);
}

void Joystick::pointerDrag(const PointerEvent& e) { follow(e); }

void Joystick::pointerUp(const PointerEvent&, bool) {
  held_ = false;
  touch_ = {0.0f, 0.0f};
  placeKnob();
}

void Joystick::onEnabled() { showGraphics(true); }

void Joystick::onDisabled() {
  // A hold left set would outrank setExternal() values once the stick is enabled again.
  held_ = false;
  touch_ = external_ = {0.0f, 0.0f};
  placeKnob();
  showGraphics(false);
}

void Joystick::showGraphics(bool on) {
  // Switching on only undoes an earlier hide, so a first enable leaves graphics authored as
  // disabled alone.
  if (on ? !hidden_ : !hideWhenOff) return;
  // Only when the component itself is switched off: a hidden object hides its images anyway.
  if (!on && (!object().activeInHierarchy() || object().destroying())) return;
  hidden_ = !on;
  auto apply = [&](SceneObject& o) {
    for (auto* g : o.getComponents<Graphic>()) g->setEnabled(on);
  };
  apply(object());
  if (UiRect* k = knob.get()) apply(k->object());
}

void Joystick::follow(const PointerEvent& e) {
  const float scale = e.scale > 0.0f ? e.scale : 1.0f;
  const glm::vec2 centre{e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f};
  float r = radius > 0.0f ? radius : std::min(e.rect.w, e.rect.h) * 0.5f / scale;
  if (r <= 0.0f) r = 1.0f;
  // Pixels become canvas units, then shares of the radius: 60 pixels right at scale 2 with radius
  // 50 gives 0.6.
  const glm::vec2 offset = (e.position - centre) / scale / r;
  // Screen y grows downwards; pushing the stick up is forward.
  touch_ = limitLength({offset.x, -offset.y});
  placeKnob();
}

void Joystick::placeKnob() {
  UiRect* k = knob.get();
  if (!k) return;
  float r = radius;
  if (r <= 0.0f)
    if (auto* own = object().getComponent<UiRect>()) r = std::min(own->size.x, own->size.y) * 0.5f;
  const glm::vec2 a = held_ ? touch_ : (hasExternal_ ? external_ : glm::vec2(0.0f));
  k->anchoredPosition = {a.x * r, -a.y * r};
}

}  // namespace pd
