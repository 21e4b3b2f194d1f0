/*
 * Moves a selection along a row of three places and plays a sliding clip for the step. A press
 * changes the position and raises gunChange; onFrame then passes the new index to showOnly and
 * updates which arrows respond, so the gun shown follows the press by way of the frame step.
 */
#include "game/frontend/legacy/WeaponSelection.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/frontend/legacy/LegacyScreen.h"

#include <algorithm>

namespace pd {

PD_REGISTER(WeaponSelection) {
  r.PD_FIELD(WeaponSelection, up)
      .PD_FIELD(WeaponSelection, down)
      .PD_FIELD(WeaponSelection, selectSound)
      .PD_FIELD(WeaponSelection, audi)
      .PD_FIELD(WeaponSelection, guns)
      .PD_FIELD(WeaponSelection, todo)
      .PD_FIELD(WeaponSelection, counterTodo)
      .PD_FIELD(WeaponSelection, gunChange)
      .op("UpMoveButton", &WeaponSelection::UpMoveButton)
      .op("DownMoveButton", &WeaponSelection::DownMoveButton);
}

void WeaponSelection::onStart() { audi = object().getComponent<AudioSource>(); }

void WeaponSelection::onFrame() {
  if (Button* b = down.get()) b->setInteractable(counterTodo != kLastPosition);
  if (Button* b = up.get()) b->setInteractable(counterTodo != 0);
  if (gunChange) {
    legacy::showOnly(guns, counterTodo);
    gunChange = false;
  }
}

void WeaponSelection::UpMoveButton() { move(+1); }
void WeaponSelection::DownMoveButton() { move(-1); }

// At place 2 a step of +1 clamps back to 2 and returns before any sound or clip.
void WeaponSelection::move(int step) {
  // The row has three places; a move past either end (a stray call, a held key) changes nothing.
  const int to = std::clamp(counterTodo + step, 0, kLastPosition);
  if (to == counterTodo) return;
  legacy::playSelect(audi.get(), selectSound);
  gunChange = true;
  // The clip depends on the place being left, so counterTodo must keep its old value until the
  // last line: +1 from 1 plays "up0-600", then 2 is stored.
  if (step > 0 && counterTodo == 0) playClip("up");
  if (step > 0 && counterTodo == 1) playClip("up0-600");
  if (step < 0 && counterTodo == 1) playClip("down0-n600");
  if (step < 0 && counterTodo == 2) playClip("down");
  counterTodo = to;
}

void WeaponSelection::playClip(const char* clip) {
  if (SceneObject* o = todo.get())
    if (auto* animator = o->getComponent<Animator>()) animator->Play(clip);
}

}  // namespace pd
