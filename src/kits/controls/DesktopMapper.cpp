/*
 * Turns keyboard, mouse and gamepad state into presses and movements of the on-screen controls.
 * Enabled mappers sit in a shared list that the controls system walks before each frame, calling
 * feed on each. A feed sets the joystick, adds to the look pad, passes on only the actions whose
 * state changed since the last feed, and finally decides on the cursor lock. Disabling a mapper
 * undoes what it still holds.
 */
#include "kits/controls/DesktopMapper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiSystem.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/ControlsSystem.h"
#include "kits/controls/Joystick.h"
#include "kits/controls/TouchPad.h"

#include <algorithm>

namespace pd {

PD_REGISTER(DesktopMapper) {
  r.PD_FIELD(DesktopMapper, joystick)
      .PD_FIELD(DesktopMapper, touchPad)
      .PD_FIELD(DesktopMapper, fire)
      .PD_FIELD(DesktopMapper, zoom)
      .PD_FIELD(DesktopMapper, jump)
      .PD_FIELD(DesktopMapper, crouch)
      .PD_FIELD(DesktopMapper, reload)
      .PD_FIELD(DesktopMapper, grenade)
      .PD_FIELD(DesktopMapper, weapon)
      .PD_FIELD(DesktopMapper, use)
      .PD_FIELD(DesktopMapper, pause)
      .PD_FIELD(DesktopMapper, lockCursor);
}

namespace {

std::vector<DesktopMapper*>& registry() {
  static std::vector<DesktopMapper*> list;
  return list;
}

// A ControlButton is held under its own desktop bit, so releasing the key does not let go for a
// finger. Otherwise the first active component offering both operations is called; if there is
// none, nothing happens.
void pressTarget(SceneObject& o, bool down) {
  if (auto* b = o.getComponent<ControlButton>()) {
    down ? b->press(ControlButton::kDesktop) : b->release(ControlButton::kDesktop);
    return;
  }
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->type().op("Press") && c->type().op("Release")) {
      c->call(down ? "Press" : "Release");
      return;
    }
}

}  // namespace

const std::vector<DesktopMapper*>& DesktopMapper::live() { return registry(); }

void DesktopMapper::onEnabled() { registry().push_back(this); }

void DesktopMapper::onStart() {
  // Starts run outside the systems' hooks, so adding the feeding system here is safe.
  Engine& engine = Engine::current();
  // One system serves all mappers, so only the first to start adds it.
  if (!engine.system<ControlsSystem>()) engine.addSystem(std::make_unique<ControlsSystem>());
  std::vector<std::string> problems;
  mapping_ = InputMapping::fromSettings(Settings::instance(), &problems);
  for (auto& p : problems) log::warn("input mapping: {}", p);
}

void DesktopMapper::onFrame() {
  // Without the controls system the feed runs here, a frame behind at worst.
  if (!Engine::current().system<ControlsSystem>()) feed();
}

void DesktopMapper::onDisabled() {
  std::erase(registry(), this);
  for (size_t i = 0; i < held_.size(); ++i)
    if (held_[i]) {
      // Let go on the mapper's behalf, since no further feed would notice the key coming up.
      held_[i] = false;
      if (SceneObject* o = target(InputAction(i))->get()) pressTarget(*o, false);
    }
  if (lockedByUs_) {
    Input::setCursorLocked(false);
    lockedByUs_ = false;
  }
}

Ref<SceneObject>* DesktopMapper::target(InputAction a) {
  switch (a) {
    case InputAction::Fire: return &fire;
    case InputAction::Zoom: return &zoom;
    case InputAction::Jump: return &jump;
    case InputAction::Crouch: return &crouch;
    case InputAction::Reload: return &reload;
    case InputAction::Grenade: return &grenade;
    case InputAction::Weapon: return &weapon;
    case InputAction::Use: return &use;
    case InputAction::Pause: return &pause;
    case InputAction::Count: break;
  }
  // Never null, so callers dereference the result without a check.
  return &pause;
}

void DesktopMapper::feed() {
  const uint64_t frame = Engine::current().clocks().frame;
  // Feeds at most once per frame, or look input would be added twice. The initial all-ones value
  // lets frame 0 through.
  if (fedFrame_ == frame) return;
  fedFrame_ = frame;
  // Press handlers may destroy this mapper; the reference then tests false, which ends the loop
  // and skips the cursor update before members are touched.
  Ref<DesktopMapper> self(this);

  if (Joystick* j = joystick.get())
    j->setExternal(GroupState::of(j->object()).interactable ? mapping_.move() : glm::vec2(0.0f));
  if (TouchPad* p = touchPad.get()) p->addExternal(mapping_.look(float(Engine::current().clocks().realDeltaTime)));

  for (size_t i = 0; i < held_.size() && self; ++i) {
    const auto action = InputAction(i);
    const bool now = mapping_.held(action);
    if (now == held_[i]) continue;
    SceneObject* o = target(action)->get();
    // A hidden control, or one its groups switch off (a panel over play), cannot be pressed by touch, so
    // not by key either; letting go always works.
    if (now && o && (!o->activeInHierarchy() || !GroupState::of(*o).interactable)) continue;
    // Recorded only once the control can be reached: a key held while its control is hidden stays
    // unrecorded, is tried again each frame, and presses when the control appears.
    held_[i] = now;
    if (o) pressTarget(*o, now);
    else if (action == InputAction::Pause && now) Input::requestPause();
  }
  if (self) updateCursorLock();
}

void DesktopMapper::updateCursorLock() {
  bool want = lockCursor && Input::hasFocus() && Engine::current().clocks().timeScale > 0.0;
  TouchPad* pad = touchPad.get();
  want = want && pad && pad->isActiveAndEnabled();
  if (want) {
    UiSystem* ui = UiSystem::find();
    // A panel over the screen's centre becomes the handler there instead of the pad, which frees
    // the cursor.
    want = ui && ui->handlerAt(Input::screenSize() * 0.5f) == pad;
  }
  // Acts only on a change, so a lock set elsewhere is not overridden every frame.
  if (want == lockedByUs_) return;
  lockedByUs_ = want;
  Input::setCursorLocked(want);
}

}  // namespace pd
