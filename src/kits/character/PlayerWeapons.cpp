/*
 * Runs the weapons a player carries, with one slot of the list in hand at a time. Each frame it
 * reads the player's input record, finds new presses by comparing with the frame before, then
 * fires, reloads, switches or throws, and last poses the model and sets the view's zoom and sway.
 * A switch is a coroutine that takes phase_ through Lowering and Raising back to Ready, and
 * trigger pulls, aiming and reloads wait for Ready. Rounds are counted on the Weapon itself, while
 * the timers that decide when they are spent or moved are kept here.
 */
#include "kits/character/PlayerWeapons.h"

#include "engine/core/Registry.h"
#include "kits/character/KitSound.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kits/character/FPSLook.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/KitLayers.h"
#include "kits/character/Weapon.h"

#include <algorithm>

namespace pd {

PD_REGISTER(PlayerWeapons) {
  r.PD_FIELD(PlayerWeapons, weaponOrder)
      .PD_FIELD(PlayerWeapons, grenadeWeapon)
      .PD_FIELD(PlayerWeapons, currentWeapon)
      .PD_FIELD(PlayerWeapons, firstWeapon)
      .PD_FIELD(PlayerWeapons, maxWeapons)
      .PD_FIELD(PlayerWeapons, totalWeapons)
      .PD_FIELD(PlayerWeapons, switchTime)
      .op("Select", &PlayerWeapons::Select)
      .op("DropWeapon", &PlayerWeapons::DropWeapon)
      .op("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons)
      .op("SelectNextWeapon", &PlayerWeapons::SelectNextWeapon)
      .op("Reload", &PlayerWeapons::Reload)
      .op("ThrowGrenade", &PlayerWeapons::ThrowGrenade);
}

Weapon* PlayerWeapons::weapon(int slot) const {
  // Any slot number may be asked for: RangePickup::giveTo passes -1 when its search finds nothing
  // and relies on getting nullptr.
  if (slot < 0 || slot >= int(weaponOrder.size())) return nullptr;
  return weaponOrder[size_t(slot)].get();
}

FPSPlayer* PlayerWeapons::player() const { return object().getComponentInParent<FPSPlayer>(); }
FPSLook* PlayerWeapons::look() const { return object().getComponentInParent<FPSLook>(); }

void PlayerWeapons::show(int slot, bool shown) {
  if (Weapon* w = weapon(slot)) w->object().setActive(shown);
}

void PlayerWeapons::onStart() {
  for (int i = 0; i < int(weaponOrder.size()); ++i) show(i, false);
  // A grenade weapon kept outside this object's hierarchy is left as it is.
  if (Weapon* g = grenadeWeapon.get(); g && g->object().isChildOf(&object())) g->object().setActive(false);
  currentWeapon = firstWeapon;
  // A first slot that is empty or not owned gives way to the next owned one; with none owned the
  // slot stays and nothing is shown.
  if (Weapon* w = current(); !w || !w->haveWeapon) currentWeapon = nextOwned(currentWeapon);
  if (Weapon* w = current(); w && w->haveWeapon) show(currentWeapon, true);
  UpdateTotalWeapons();
}

int PlayerWeapons::nextOwned(int from) const {
  const int n = int(weaponOrder.size());
  for (int k = 1; k <= n; ++k) {
    // The second modulo keeps a negative start in range. With 8 slots and from = 6, the search
    // visits 7, 0, 1 and so on, and tries 6 itself last. When nothing is owned the caller gets
    // `from` back, so a result equal to `from` means there is no other weapon.
    const int s = ((from + k) % n + n) % n;
    if (Weapon* w = weapon(s); w && w->haveWeapon) return s;
  }
  return from;
}

void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (auto& r : weaponOrder)
    if (Weapon* w = r.get(); w && w->haveWeapon && w->addsToTotalWeaps) ++totalWeapons;
}

Routine PlayerWeapons::SelectWeapon(int slot, bool offhandThrow, bool returnAfterThrow) {
  // This may run on another component (the game's): every step re-checks that the list is still here.
  const Ref<PlayerWeapons> self(this);
  Weapon* target = weapon(slot);
  if (!target || !target->haveWeapon) co_return;
  const int previous = currentWeapon;
  // Choosing the slot already in hand skips the animation, unless a switch is under way: then a
  // new one starts toward that slot and replaces it.
  if (slot != currentWeapon || phase_ != Phase::Ready) {
    // A new number retires a switch that is still waiting. If switch 1 is waiting when switch 2
    // starts, 1 wakes to find serial_ at 2 and ends without touching the slot.
    const uint64_t serial = ++serial_;
    // Rounds move when the timer runs out, so clearing it abandons the reload with magazine and
    // reserve unchanged.
    reloadLeft_ = reloadTotal_ = 0;
    swing_ = -1;
    phase_ = Phase::Lowering;
    co_await seconds(switchTime);
    if (!self || serial_ != serial) co_return;
    // Hides whatever is in hand now rather than `previous`, because DropWeapon can change the slot
    // during the wait.
    show(currentWeapon, false);
    currentWeapon = slot;
    show(currentWeapon, true);
    phase_ = Phase::Raising;
    co_await seconds(switchTime);
    if (!self || serial_ != serial) co_return;
    // Has to come before reloadIfEmpty, since Reload refuses in any other phase.
    phase_ = Phase::Ready;
  }
  reloadIfEmpty();
  if (offhandThrow) {
    ThrowGrenade();
    if (returnAfterThrow && previous != slot) {
      co_await seconds(0.5);
      if (!self) co_return;
      co_await SelectWeapon(previous, false, false);
    }
  }
}

void PlayerWeapons::Select(int slot) { startRoutine(SelectWeapon(slot, false, false)); }

void PlayerWeapons::SelectNextWeapon() {
  const int next = nextOwned(currentWeapon);
  if (next != currentWeapon) Select(next);
}

bool PlayerWeapons::DropWeapon(int slot) {
  Weapon* w = weapon(slot);
  if (!w || !w->haveWeapon || !w->droppable) return false;
  if (SceneObject* proto = w->pickupTemplate.get()) {
    // The pickup lands on the floor a step in front of the player.
    const SceneObject* eye = look() ? &look()->object() : &object();
    const glm::vec3 f = eye->forward();
    // The tiny z offset keeps the vector from having zero length when the eye looks straight up or
    // down, which normalize cannot handle.
    const glm::vec3 flat = glm::normalize(glm::vec3(f.x, 0, f.z) + glm::vec3(0, 0, 1e-5f));
    glm::vec3 at = eye->position() + flat * 1.2f;
    RaycastHit ground;
    // The ray starts at eye height and reaches 5 units down. Without a hit the pickup appears at
    // eye height.
    if (Physics::Raycast(at, {0, -1, 0}, 5.0f, ground, KitLayers::kGeometryMask)) at = ground.point + glm::vec3(0, 0.15f, 0);
    object().world().instantiate(*proto, nullptr, at, glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0, 1, 0)));
  }
  // Cleared before nextOwned runs, so the dropped weapon cannot be chosen as its own successor.
  w->haveWeapon = false;
  w->dropWillDupe = false;
  if (slot == currentWeapon) {
    reloadLeft_ = reloadTotal_ = 0;
    show(slot, false);
    const int next = nextOwned(slot);
    // When nothing else is owned the slot stays current with its model hidden, which is why other
    // methods test haveWeapon as well as the pointer.
    if (next != slot) {
      currentWeapon = next;
      show(next, true);
      phase_ = Phase::Ready;
      reloadIfEmpty();
    }
  }
  UpdateTotalWeapons();
  return true;
}

void PlayerWeapons::Reload() {
  Weapon* w = current();
  if (!w || !w->haveWeapon || reloading() || phase_ != Phase::Ready || !w->canReload()) return;
  // The floor of 0.01 keeps a weapon with no reload time from leaving both timers at zero, which
  // would mean no reload is running and no rounds would move.
  reloadLeft_ = reloadTotal_ = std::max(0.01f, w->reloadTime);
  KitSound::PlayAt(w->reloadSound, object().position());
}

void PlayerWeapons::reloadIfEmpty() {
  // A weapon that comes into the hand with an empty magazine and rounds in reserve loads itself, so the
  // player is never handed a gun that only clicks until the first pull of the trigger reloads it.
  if (Weapon* w = current(); w && w->haveWeapon && w->bulletsLeft == 0) Reload();
}

float PlayerWeapons::reloadProgress() const {
  return reloadTotal_ > 0 ? std::clamp(1.0f - reloadLeft_ / reloadTotal_, 0.0f, 1.0f) : 0.0f;
}

bool PlayerWeapons::ThrowGrenade() {
  Weapon* g = grenadeWeapon.get();
  FPSPlayer* p = player();
  // Neither phase_ nor a running reload is checked, so a grenade can be thrown while the weapon in
  // hand is busy.
  if (!g || !g->haveWeapon || g->ammo <= 0 || !p || p->dead()) return false;
  const SceneObject* eye = look() ? &look()->object() : &object();
  return g->fire(eye->position(), eye->forward(), p->object(), false);
}

void PlayerWeapons::onFrame() {
  const float dt = Time::deltaTime();
  FPSPlayer* p = player();
  FPSLook* l = look();
  static const InputRecord none;
  const bool canAct = p && !p->dead() && !p->restarting();
  const InputRecord& in = canAct ? p->input() : none;
  Weapon* w = current();
  if (w && !w->haveWeapon) w = nullptr;
  const SceneObject* eye = l ? &l->object() : &object();

  cooldown_ -= dt;
  // Taken on every frame, ready or not, so a press made during the cooldown is not saved up: a
  // weapon that is not automatic needs a fresh press afterwards.
  const bool fireEdge = in.fireHold && !fireWasDown_;
  fireWasDown_ = in.fireHold;
  if (!in.fireHold) emptyClicked_ = false;
  const bool ready = w && phase_ == Phase::Ready && !reloading();
  if (ready && in.fireHold && (w->automatic || fireEdge) && cooldown_ <= 0 && swing_ < 0) {
    if (w->isMelee()) {
      // The blow lands when this delay runs out below, while the cooldown counts from the start of
      // the swing. A delay of 0 lands in the same frame, as soon as dt takes it below zero.
      swing_ = w->meleeSwingDelay;
      cooldown_ = w->fireRate;
    } else if (w->bulletsLeft > 0) {
      w->fire(eye->position(), eye->forward(), p->object(), aiming());
      cooldown_ = w->fireRate;
      if (w->lastShotHurt()) lastHurt_ = Time::time();
      if (l) l->kick(w->recoil * (aiming() ? 0.5f : 1.0f), Engine::current().random().range(-0.2f, 0.2f) * w->recoil);
    } else if (w->ammo > 0) {
      Reload();
    } else if (!emptyClicked_) {
      // No cooldown is set here, so without this flag an automatic weapon would click each frame
      // while the trigger is held.
      emptyClicked_ = true;
      KitSound::PlayAt(w->emptySound, eye->position());
    }
  }
  if (swing_ >= 0) {
    swing_ -= dt;
    if (swing_ < 0 && w && p) {
      w->fire(eye->position(), eye->forward(), p->object(), false);
      if (w->lastShotHurt()) lastHurt_ = Time::time();
    }
  }

  if (in.reloadPress && !reloadWasDown_) Reload();
  reloadWasDown_ = in.reloadPress;
  // Tests the total, not the time left, so that the frame in which the time runs out still reaches
  // finishReload.
  if (reloadTotal_ > 0) {
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) {
      if (w) w->finishReload();
      reloadLeft_ = reloadTotal_ = 0;
    }
  }
  if (in.selectNextPress && !nextWasDown_) SelectNextWeapon();
  nextWasDown_ = in.selectNextPress;
  if (in.grenadeHold && !grenadeWasDown_) ThrowGrenade();
  grenadeWasDown_ = in.grenadeHold;

  // Aiming down the sights, and the model's sway, lowering and scope.
  const bool wantAim = in.zoomHold && w && w->zoomFieldOfView > 0 && phase_ == Phase::Ready && !reloading();
  if (l) l->setZoomTarget(wantAim ? w->zoomFieldOfView : 0.0f);
  // Closes a share of the gap each frame, in unscaled time: at 60 frames a second 0.2 of it,
  // giving 0.2, 0.36, 0.49, 0.59, so aiming() turns true on the fourth frame. The cap of 1
  // prevents overshoot on long frames.
  aimed_ += ((wantAim ? 1.0f : 0.0f) - aimed_) * std::min(1.0f, Time::unscaledDeltaTime() * 12.0f);
  if (w) {
    const float bob = p && p->grounded() ? std::clamp(p->speed() / std::max(0.1f, p->walkSpeed), 0.0f, 1.5f) : 0.0f;
    float lowered = phase_ == Phase::Lowering ? 1.0f : phase_ == Phase::Raising ? 0.5f : 0.0f;
    // Half a sine wave: the model dips to 0.4 midway through the reload and is back up at its end.
    if (reloading()) lowered = std::max(lowered, 0.4f * std::sin(reloadProgress() * 3.14159f));
    const bool scoped = w->scope && l && l->zoomAmount() > 0.85f;
    // Through a scope the model is pushed well down, 1.5 * 0.35 = 0.525 units in Weapon::animate.
    if (scoped) lowered = 1.5f;
    w->animate(dt, bob, lowered, aimed_);
    // A held aim is never quite still: a slow drift, far wider through a scope and on the move.
    if (l) l->setSway(scoped ? 1.0f + 1.5f * bob : 0.25f * aimed_ * (1.0f + bob));
  }
}

}  // namespace pd
