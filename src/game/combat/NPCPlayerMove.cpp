/*
 * Runs the soldier to his target and stages the boarding. onFrame steers the agent, the
 * "stopeAgent" trigger ends the run and opens the door, and boardAndTakeOff then swaps figures and
 * cameras behind a fade. Missing pieces are skipped by IntroLookup, so the remaining steps still
 * run.
 */
#include "game/combat/NPCPlayerMove.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/combat/IntroLookup.h"

namespace pd {

PD_REGISTER(NPCPlayerMove) {
  r.PD_FIELD(NPCPlayerMove, target)
      .PD_FIELD(NPCPlayerMove, agent)
      .PD_FIELD(NPCPlayerMove, player1)
      .PD_FIELD(NPCPlayerMove, player2)
      .PD_FIELD(NPCPlayerMove, helicopter)
      .PD_FIELD(NPCPlayerMove, helicopterCamera)
      .PD_FIELD(NPCPlayerMove, fadeImage)
      .PD_FIELD(NPCPlayerMove, startCamera);
}

void NPCPlayerMove::onStart() {
  agent = Ref<NavMeshAgent>(object().getComponent<NavMeshAgent>());
  IntroLookup::setBool(player1.get(), "idle", true, "run to the helicopter");
  IntroLookup::setBool(player1.get(), "run", true, "run to the helicopter");
}

void NPCPlayerMove::onFrame() {
  NavMeshAgent* a = agent.get();
  SceneObject* t = target.get();
  // Set again each frame, so a target that moves is still followed.
  if (a && t) a->SetDestination(t->position());
}

void NPCPlayerMove::onTriggerEnter(Ref<Object> otherCollider) {
  auto* other = dynamic_cast<Collider*>(otherCollider.get());
  if (!other || other->tag() != "stopeAgent" || boarding_) return;
  boarding_ = true;  // one take-off, however often the volume is touched
  IntroLookup::setBool(player1.get(), "run", false, "stop at the helicopter");
  // The door's animator is found by tag and merely enabled; no parameter is set on it.
  if (Animator* door = IntroLookup::animator(IntroLookup::tagged("doorOpen", "open the door"), "open the door"))
    door->setEnabled(true);
  startRoutine(boardAndTakeOff());
}

Routine NPCPlayerMove::boardAndTakeOff() {
  IntroLookup::setBool(fadeImage.get(), "fade", true, "fade before take-off");
  // The fade gets two seconds before the swap; everything after this wait runs in one go.
  co_await seconds(2);
  IntroLookup::show(player2.get(), true);
  IntroLookup::show(player1.get(), false);
  IntroLookup::setBool(fadeImage.get(), "fade", false, "fade before take-off");
  // The new camera goes on before the old one goes off, so the switch leaves no gap between them.
  IntroLookup::show(helicopterCamera.get(), true);
  IntroLookup::show(startCamera.get(), false);
  IntroLookup::setBool(helicopter.get(), "flyNow", true, "take-off");
}

}  // namespace pd
