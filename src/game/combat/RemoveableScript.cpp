#include "game/combat/RemoveableScript.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/IntroLookup.h"

#include <glm/gtc/quaternion.hpp>

namespace pd {

PD_REGISTER(RemoveableScript) {
  r.PD_FIELD(RemoveableScript, parachute)
      .PD_FIELD(RemoveableScript, boost)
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
  if (pref::SelectedLevel.get() != 0) {
    Engine::current().scenes().load("Loading 1");
    return;
  }
  // On the ground the boost has nothing left to do: its button goes, and the canopy falls in behind him.
  if (boost) OnPointerUp();
  startRoutine(collapseCanopy());
  SceneObject* canvas = Engine::current().world().findByName("Canvas");
  if (!canvas) log::warn("intro: landing: no object named \"Canvas\", no landing panel");
  IntroLookup::show(canvas ? canvas->find("Boost") : nullptr, false);
  IntroLookup::show(IntroLookup::child(canvas, 4, "landing panel"), true);
}

Routine RemoveableScript::collapseCanopy() {
  SceneObject* chute = parachute.get();
  SceneObject* cloth = chute ? chute->find("Canopy") : nullptr;
  if (!cloth) {
    log::warn("intro: landing: the parachute has no \"Canopy\" to collapse");
    co_return;
  }
  Ref<SceneObject> canopy(cloth);
  const glm::vec3 pose = cloth->localPosition();
  const glm::quat turn = cloth->localRotation();
  // The emptied cloth tips forwards, away from the canopy camera behind him, and settles flat in just over a
  // second; the cells' chord shrinks as the air goes out of them.
  constexpr int kSteps = 24;
  constexpr double kSeconds = 1.2;
  for (int i = 1; i <= kSteps; ++i) {
    co_await seconds(kSeconds / kSteps);
    SceneObject* c = canopy.get();
    if (!c) co_return;
    const float t = float(i) / float(kSteps);
    const float ease = t * t;
    c->setLocalRotation(glm::angleAxis(glm::radians(82.0f * ease), glm::vec3(1, 0, 0)) * turn);
    c->setLocalScale(glm::vec3(1.0f, 1.0f, 1.0f - 0.8f * ease));
    c->setLocalPosition(pose + glm::vec3(0, -0.8f * ease, 0.6f * ease));
  }
  if (SceneObject* c = canopy.get()) c->setActive(false);
}

}  // namespace pd
