#include "game/combat/CutSceneController.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/IntroLookup.h"
#include "game/combat/RemoveableScript.h"

namespace pd {

PD_REGISTER(CutSceneController) {
  r.PD_FIELD(CutSceneController, playerPositions)
      .PD_FIELD(CutSceneController, flyHelicopter)
      .PD_FIELD(CutSceneController, fadeImage)
      .PD_FIELD(CutSceneController, helicopterCamera)
      .PD_FIELD(CutSceneController, helicopter)
      .PD_FIELD(CutSceneController, camera1)
      .PD_FIELD(CutSceneController, jumpButton)
      .PD_FIELD(CutSceneController, openParachuteBtn)
      .PD_FIELD(CutSceneController, skipButton)
      .PD_FIELD(CutSceneController, boost)
      .PD_FIELD(CutSceneController, parachutePlayer)
      .PD_FIELD(CutSceneController, heliBase)
      .PD_FIELD(CutSceneController, levelFailedPanel)
      .PD_FIELD(CutSceneController, openParachuteClick)
      .PD_FIELD(CutSceneController, selectedLevel)
      .op("jumpNow", &CutSceneController::jumpNow)
      .op("openParachuteButton", &CutSceneController::openParachuteButton)
      .op("parachuteController", &CutSceneController::parachuteController)
      .op("SkipButton", &CutSceneController::SkipButton)
      .op("boostPressed", &CutSceneController::boostPressed)
      .op("boostReleased", &CutSceneController::boostReleased);
}

void CutSceneController::onStart() {
  selectedLevel = pref::SelectedLevel.get();
  startRoutine(flight());
  if (pref::SelectedLevel.get() == 0) {
    IntroLookup::show(skipButton.get(), false);
  } else if (pref::skip.get() == 1) {
    IntroLookup::show(skipButton.get(), true);
  }
  pref::skip.set(1);
}

SceneObject* CutSceneController::dropPoint(int level) const {
  if (level >= 0 && size_t(level) < playerPositions.size() && playerPositions[size_t(level)].get())
    return playerPositions[size_t(level)].get();
  log::warn("intro: no drop point for level {}, using the first", level);
  return playerPositions.empty() ? nullptr : playerPositions.front().get();
}

Routine CutSceneController::flight() {
  co_await seconds(kFlight);
  IntroLookup::setBool(fadeImage.get(), "fade", true, "fade to the drop point");
  co_await seconds(1);
  IntroLookup::setBool(fadeImage.get(), "fade", false, "fade to the drop point");
  if (SceneObject* tmpl = flyHelicopter.get()) {
    SceneObject* at = dropPoint(selectedLevel);
    tmpl->setActive(true);
    World& world = Engine::current().world();
    if (at) world.instantiate(*tmpl, nullptr, at->position(), at->rotation());
    else world.instantiate(*tmpl, nullptr);
    // The original stays the template: one helicopter flies, one camera looks out of it.
    tmpl->setActive(false);
  }
  IntroLookup::show(jumpButton.get(), true);
  const char* step = "over the drop point";
  IntroLookup::setBool(IntroLookup::child(IntroLookup::tagged("helicop", step), 1, step), "idle", true, step);
  IntroLookup::show(helicopterCamera.get(), false);
  IntroLookup::show(helicopter.get(), false);
  IntroLookup::show(camera1.get(), false);
}

void CutSceneController::jumpNow() {
  if (jumped_) return;
  jumped_ = true;
  IntroLookup::show(jumpButton.get(), false);
  IntroLookup::show(openParachuteBtn.get(), true);
  startRoutine(jump());
}

Routine CutSceneController::jump() {
  const char* step = "jump";
  SceneObject* heli = IntroLookup::tagged("helicop", step);
  SceneObject* jumper = IntroLookup::child(heli, 1, step);
  doorView_ = Ref<SceneObject>(IntroLookup::child(heli, 2, step));
  jumper_ = Ref<SceneObject>(jumper);
  if (jumper) {
    // He leaves the aircraft: a falling body belongs to the world, not to the helicopter it jumped from.
    jumper->setParent(nullptr, true);
    Rigidbody* body = jumper->getComponent<Rigidbody>();
    if (!body) body = &jumper->addComponent<Rigidbody>();
    body->setDrag(RemoveableScript::kDrag);
    body->freezeRotation = true;
    if (auto* script = jumper->getComponent<RemoveableScript>()) script->setEnabled(true);
    else log::warn("intro: jump: the jumper has no RemoveableScript");
    IntroLookup::setBool(jumper, "jump", true, step);
  }
  co_await seconds(0.4);
  IntroLookup::setBool(jumper_.get(), "helifly", true, "free fall");
  co_await seconds(1);
  IntroLookup::show(doorView_.get(), false);
  IntroLookup::show(IntroLookup::child(IntroLookup::tagged("Flyer", "free fall"), 0, "free fall"), true);
  co_await seconds(20);
  if (!openParachuteClick) openParachuteButton();
}

void CutSceneController::openParachuteButton() {
  openParachuteClick = true;
  IntroLookup::show(openParachuteBtn.get(), false);
  IntroLookup::show(boost.get(), true);
  const char* step = "open the parachute";
  SceneObject* flyer = IntroLookup::tagged("Flyer", step);
  if (flyer) flyer->setParent(nullptr, true);
  IntroLookup::show(IntroLookup::tagged("helicop", step), false);
  if (SceneObject* chute = IntroLookup::child(flyer, 1, step)) {
    chute->setActive(true);
    // The canopy leaves the falling rig and is hung on the jumper, so it comes down with him.
    chute->setParent(jumper_.get(), true);
  }
  IntroLookup::show(flyer, false);
  if (auto* a = jumper_.get() ? jumper_.get()->getComponent<Animator>() : nullptr) a->SetBool("canopy", true);
}

void CutSceneController::parachuteController() {
  if (!openParachuteClick) openParachuteButton();
}

void CutSceneController::SkipButton() { Engine::current().scenes().load("Loading 1"); }

RemoveableScript* CutSceneController::jumperScript() const {
  SceneObject* j = jumper_.get();
  return j ? j->getComponent<RemoveableScript>() : nullptr;
}

void CutSceneController::boostPressed() {
  if (RemoveableScript* s = jumperScript(); s && s->isActiveAndEnabled()) s->OnPointerDown();
}

void CutSceneController::boostReleased() {
  if (RemoveableScript* s = jumperScript(); s && s->isActiveAndEnabled()) s->OnPointerUp();
}

}  // namespace pd
