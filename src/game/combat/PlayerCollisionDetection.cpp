/*
 * Tracks which "Ride" colliders the player is inside and shows or hides the horse's ride button to
 * match. Enter adds to the list and shows the button; exit removes from it and hides the button
 * once the list is empty.
 */
#include "game/combat/PlayerCollisionDetection.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/combat/HorseController.h"

#include <algorithm>

namespace pd {

PD_REGISTER(PlayerCollisionDetection) { r.PD_FIELD(PlayerCollisionDetection, horseController); }

namespace {
bool isRide(const Ref<Object>& collider) {
  auto* c = dynamic_cast<Collider*>(collider.get());
  return c && c->object().tag() == "Ride";
}
}  // namespace

void PlayerCollisionDetection::onStart() {
  if (auto* h = Engine::current().world().findComponent<HorseController>(true)) horseController = Ref<HorseController>(h);
}

void PlayerCollisionDetection::showRideButton(bool shown) {
  if (auto* h = horseController.get())
    if (auto* button = h->rideButton.get()) button->setActive(shown);
}

void PlayerCollisionDetection::onTriggerEnter(Ref<Object> otherCollider) {
  if (!isRide(otherCollider)) return;
  // A collider reported twice is stored once, so a single exit is enough to remove it.
  if (std::find(inside_.begin(), inside_.end(), otherCollider) == inside_.end()) inside_.push_back(otherCollider);
  showRideButton(true);
}

void PlayerCollisionDetection::onTriggerExit(Ref<Object> otherCollider) {
  // A volume destroyed while the player stood in it reads as empty; drop those too.
  std::erase_if(inside_, [&](const Ref<Object>& r) { return r == otherCollider || !r.get(); });
  // A live collider without the tag stops here; an emptied reference goes on, as its tag can no
  // longer be read.
  if (!isRide(otherCollider) && otherCollider.get()) return;
  if (inside_.empty()) showRideButton(false);
}

}  // namespace pd
