#include "game/combat/RemoveableScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/IntroLookup.h"

namespace pd {

PD_REGISTER(RemoveableScript) {
  r.field("parachute", &RemoveableScript::parachute)
      .field("boost", &RemoveableScript::boost)
      .op("OnPointerDown", &RemoveableScript::OnPointerDown)
      .op("OnPointerUp", &RemoveableScript::OnPointerUp);
}

Rigidbody* RemoveableScript::body() const { return object().getComponent<Rigidbody>(); }

void RemoveableScript::setDrag(float drag) {
  if (Rigidbody* b = body()) b->setDrag(drag);
}

void RemoveableScript::onFrame() { setDrag(boost ? kBoostDrag : kDrag); }

void RemoveableScript::OnPointerDown() {
  setDrag(kBoostDrag);
  boost = true;
  log::debug("OnPointerDown called.");
}

void RemoveableScript::OnPointerUp() {
  setDrag(kDrag);
  boost = false;
  log::debug("OnPointerUp called.");
}

void RemoveableScript::onCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.other.get();
  if (!other || other->tag() != "Terrain" || landed_) return;
  landed_ = true;
  const char* step = "landing";
  SceneObject* figure = IntroLookup::child(IntroLookup::tagged("Flyer", step), 0, step);
  if (Animator* a = IntroLookup::animator(figure, step)) {
    a->setEnabled(true);
    a->SetBool("idle", true);
    a->SetBool("jump", true);
  }
  // The jumper's own figure plays the landing too: under the canopy the falling rig is already gone.
  if (Animator* own = object().getComponent<Animator>()) {
    own->SetBool("idle", true);
    own->SetBool("jump", true);
  }
  if (PrefsStore::instance().GetInt("SelectedLevel") != 0) {
    Engine::current().scenes().load("Loading 1");
    return;
  }
  SceneObject* canvas = Engine::current().world().findByName("Canvas");
  if (!canvas) log::warn("intro: landing: no object named \"Canvas\", no landing panel");
  IntroLookup::show(IntroLookup::child(canvas, 4, "landing panel"), true);
}

}  // namespace pd
