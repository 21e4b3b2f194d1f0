/*
 * Holds one weapon's rounds and carries out its shots, throws and model movement. A call to fire
 * takes one of two paths: a thrown weapon spends reserve and launches a projectile, while the
 * others send rays through Impacts, with guns spending a magazine round first. PlayerWeapons
 * decides when to fire and when a reload is done, and calls animate each frame; the kick a shot
 * leaves behind is played out there.
 */
#include "kits/character/Weapon.h"

#include "engine/core/Registry.h"
#include "kits/character/KitSound.h"
#include "kits/character/MuzzleFlash.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/Grenade.h"
#include "kits/character/Impacts.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(Weapon) {
  r.PD_FIELD(Weapon, displayName)
      .PD_FIELD(Weapon, weaponNumber)
      .PD_FIELD(Weapon, haveWeapon)
      .PD_FIELD(Weapon, bulletsLeft)
      .PD_FIELD(Weapon, ammo)
      .PD_FIELD(Weapon, maxAmmo)
      .PD_FIELD(Weapon, bulletsPerClip)
      .PD_FIELD(Weapon, meleeSwingDelay)
      .PD_FIELD(Weapon, droppable)
      .PD_FIELD(Weapon, addsToTotalWeaps)
      .PD_FIELD(Weapon, dropWillDupe)
      .PD_FIELD(Weapon, damage)
      .PD_FIELD(Weapon, fireRate)
      .PD_FIELD(Weapon, spread)
      .PD_FIELD(Weapon, range)
      .PD_FIELD(Weapon, reloadTime)
      .PD_FIELD(Weapon, pellets)
      .PD_FIELD(Weapon, automatic)
      .PD_FIELD(Weapon, zoomFieldOfView)
      .PD_FIELD(Weapon, scope)
      .PD_FIELD(Weapon, sightHeight)
      .PD_FIELD(Weapon, recoil)
      .PD_FIELD(Weapon, throwSpeed)
      .PD_FIELD(Weapon, projectileTemplate)
      .PD_FIELD(Weapon, pickupTemplate)
      .PD_FIELD(Weapon, muzzleFlash)
      .PD_FIELD(Weapon, fireSound)
      .PD_FIELD(Weapon, reloadSound)
      .PD_FIELD(Weapon, emptySound)
      .PD_FIELD(Weapon, hitSound)
      .op("Give", &Weapon::Give);
}

void Weapon::onCreated() {
  // animate builds each pose from this resting one instead of the last frame's, so offsets do not
  // add up.
  rest_ = object().localPosition();
  restTurn_ = object().localRotation();
}

void Weapon::finishReload() {
  // With a magazine of 30, 12 rounds in it and 10 in reserve, 18 are wanted but 10 move, leaving
  // 22 and 0. The reserve must not be negative, as clamp needs its lower bound below the upper.
  const int moved = std::clamp(bulletsPerClip - bulletsLeft, 0, ammo);
  bulletsLeft += moved;
  ammo -= moved;
}

void Weapon::Give() {
  // A weapon already carried keeps the rounds in its magazine: only the reserve is filled.
  if (!haveWeapon) bulletsLeft = 0;
  haveWeapon = true;
  ammo = maxAmmo;
}

bool Weapon::fire(const glm::vec3& origin, const glm::vec3& aim, SceneObject& shooter, bool aiming) {
  if (isThrown()) {
    if (ammo <= 0) return false;
    --ammo;
    throwProjectile(origin, aim, shooter);
    return true;
  }
  if (!isMelee()) {
    if (bulletsLeft <= 0) return false;
    // One round pays for the whole shot, however many pellets it has.
    --bulletsLeft;
  }
  Random& rng = Engine::current().random();
  const glm::vec3 f = glm::normalize(aim);
  // Close to vertical, the cross product with the world's up would shrink toward zero, so x is
  // used as the helper axis instead.
  const glm::vec3 up0 = std::abs(f.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 side = glm::normalize(glm::cross(up0, f));
  const glm::vec3 up = glm::cross(f, side);
  // Spread is the half angle of the cone in degrees. At 2 degrees the radius is about 0.035 per
  // unit of distance, and about half that when aiming.
  const float cone = std::tan(glm::radians(std::max(0.0f, spread) * (aiming ? 0.5f : 1.0f)));
  KitHit hit;
  hit.damage = damage;
  hit.attacker = Ref<SceneObject>(&shooter);
  hit.melee = isMelee();
  const int rays = isMelee() ? 1 : std::max(1, pellets);
  // Reset for each shot and then set if any one ray hurts, so a shot with many pellets plays the
  // hit sound once.
  hurt_ = false;
  for (int i = 0; i < rays; ++i) {
    // Uniform over a disc, so wide spreads do not bunch at the rim.
    const float a = rng.range(0.0f, 6.2831853f), rr = cone * std::sqrt(rng.range(0.0f, 1.0f));
    const glm::vec3 dir = glm::normalize(f + side * (std::cos(a) * rr) + up * (std::sin(a) * rr));
    RaycastHit struck;
    bool hurt = false;
    Impacts::shoot(origin, dir, range, hit, &shooter, struck, &hurt);
    hurt_ = hurt_ || hurt;
  }
  KitSound::PlayAt(fireSound, origin);
  if (hurt_ && !hitSound.empty()) KitSound::PlayAt(hitSound, origin);
  if (SceneObject* flash = muzzleFlash.get(); flash && !isMelee()) MuzzleFlash::fire(*flash);
  // A heavier gun kicks the model harder.
  kick_ = std::clamp(0.5f + 0.25f * recoil, 0.5f, 1.5f);
  return true;
}

void Weapon::throwProjectile(const glm::vec3& origin, const glm::vec3& aim, SceneObject& shooter) {
  SceneObject* proto = projectileTemplate.get();
  World& world = object().world();
  // The lift is added before normalizing, so a level throw leaves about 8.5 degrees upward.
  const glm::vec3 dir = glm::normalize(aim + glm::vec3(0, 0.15f, 0));
  SceneObject& p = world.instantiate(*proto, nullptr, origin + dir * 0.6f, glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
  if (auto* g = p.getComponent<Grenade>()) g->thrower = Ref<SceneObject>(&shooter);
  // Never bounced back off the thrower's own body.
  if (auto* thrower = shooter.getComponent<FPSPlayer>())
    for (auto* c : p.getComponentsInChildren<Collider>()) thrower->ignoreCollisionWith(*c);
  if (auto* body = p.getComponent<Rigidbody>()) body->setVelocity(dir * throwSpeed);
  KitSound::PlayAt(fireSound, origin);
}

void Weapon::animate(float dt, float bob, float lowered, float aimed) {
  // The phase runs at 6 radians a second standing still and 12 at bob 1, but bob also scales the
  // offsets, so a standing model does not sway.
  bobPhase_ += dt * (6.0f + 6.0f * bob);
  // A kick of 1 is gone after about 0.11 seconds.
  kick_ = std::max(0.0f, kick_ - dt * 9.0f);
  // Aiming brings the model to the middle of the view, its sight line (when it has one) on the eye's.
  glm::vec3 p = rest_;
  p.x *= 1.0f - aimed;
  // With a rest height of -0.2 and a sight height of 0.1, y is -0.15 half aimed and -0.1 fully
  // aimed.
  if (sightHeight > 0) p.y += (-sightHeight - p.y) * aimed;
  p.x += std::sin(bobPhase_) * 0.012f * bob * (1 - aimed);
  // The absolute cosine gives two rises for each full side-to-side sway.
  p.y += std::abs(std::cos(bobPhase_)) * 0.01f * bob * (1 - aimed) - lowered * 0.35f + kick_ * 0.006f;
  p.z -= kick_ * 0.045f;
  object().setLocalPosition(p);
  // Aiming squares the model to the view; at rest it keeps the turn it was authored with.
  const glm::quat rest = glm::slerp(restTurn_, glm::quat(1, 0, 0, 0), aimed);
  // Kick and lowering tilt the same way: a kick of 1 adds 5 degrees to the 30 of a fully lowered
  // weapon. Applied after the rest turn, the tilt is about the model's own x axis.
  object().setLocalRotation(rest * glm::angleAxis(glm::radians(-kick_ * 5.0f - lowered * 30.0f), glm::vec3(1, 0, 0)));
}

}  // namespace pd
