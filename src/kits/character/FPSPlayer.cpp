/*
 * Moves the player and keeps its health. Each frame reads the input record, settles slow motion,
 * runs move() and then places the eye. The object and its CharacterBody are kept at the same
 * position, so a gap between them at the next move means something else moved the object.
 * makeBody() replaces that body whenever the stance changes height. Damage comes in through Hurt()
 * or ApplyDamage() and can end in die(), while Restart() returns the player to the pose recorded
 * by onStart().
 */
#include "kits/character/FPSPlayer.h"

#include "engine/core/Registry.h"
#include "kits/character/KitSound.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/settings/Settings.h"
#include "kits/character/FPSLook.h"
#include "kits/character/KitLayers.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(FPSPlayer) {
  // Some registered names differ from the members: "hitPoints" is health, and the op "ApplyDamage"
  // calls Hurt(), which takes a bare amount instead of a KitHit.
  r.field("hitPoints", &FPSPlayer::health)
      .PD_FIELD(FPSPlayer, maximumHitPoints)
      .PD_FIELD(FPSPlayer, walkSpeed)
      .PD_FIELD(FPSPlayer, sprintSpeed)
      .PD_FIELD(FPSPlayer, crouchSpeed)
      .PD_FIELD(FPSPlayer, jumpSpeed)
      .PD_FIELD(FPSPlayer, gravity)
      .PD_FIELD(FPSPlayer, groundAcceleration)
      .PD_FIELD(FPSPlayer, airAcceleration)
      .PD_FIELD(FPSPlayer, standingHeight)
      .PD_FIELD(FPSPlayer, crouchingHeight)
      .PD_FIELD(FPSPlayer, capsuleRadius)
      .PD_FIELD(FPSPlayer, eyeBelowTop)
      .PD_FIELD(FPSPlayer, bulletTimeScale)
      .PD_FIELD(FPSPlayer, killHeight)
      .PD_FIELD(FPSPlayer, respawnDelay)
      .field("restarting", &FPSPlayer::restartingFlag)
      .PD_FIELD(FPSPlayer, painSound)
      .PD_FIELD(FPSPlayer, deathSound)
      .PD_FIELD(FPSPlayer, cameraObject)
      .op("ApplyDamage", &FPSPlayer::Hurt)
      .op("Restart", &FPSPlayer::Restart)
      .op("Heal", &FPSPlayer::Heal);
}

namespace {
const InputRecord& emptyRecord() {
  // Static, because input() hands out a reference that must outlive the call.
  static const InputRecord none;
  return none;
}
}  // namespace

FPSPlayer::FPSPlayer() = default;
FPSPlayer::~FPSPlayer() = default;

const InputRecord& FPSPlayer::input() const {
  if (auto* src = object().getComponent<InputRecordSource>()) return src->inputRecord();
  return emptyRecord();
}

namespace {
// The first descendant, depth first, that sees for the player: a camera or the look.
SceneObject* findEye(const SceneObject& o) {
  for (SceneObject* ch : o.children()) {
    if (ch->getComponent<Camera>() || ch->getComponent<FPSLook>()) return ch;
    if (SceneObject* e = findEye(*ch)) return e;
  }
  return nullptr;
}
}  // namespace

SceneObject* FPSPlayer::eye() const {
  // The explicit reference comes first, then the conventional name, then the search; onStart()
  // stores the result so later calls normally stop here.
  if (SceneObject* o = cameraObject.get()) return o;
  if (SceneObject* o = object().find("FPS Camera")) return o;
  return findEye(object());
}

Collider* FPSPlayer::bodyCollider() const { return object().getComponent<Collider>(); }

float FPSPlayer::speed() const { return glm::length(glm::vec2(velocity_.x, velocity_.z)); }

float FPSPlayer::slowScale() const {
  // A bulletTimeScale of zero or less defers to the setting. The lower clamp keeps the result
  // above 0, which updateBulletTime() would take for a pause.
  const float s = bulletTimeScale > 0 ? bulletTimeScale : Settings::instance().getFloat("kit.bulletTimeScale", 0.25f);
  return std::clamp(s, 0.01f, 1.0f);
}

void FPSPlayer::makeBody(float height) {
  PhysicsSystem* physics = PhysicsSystem::current();
  if (!physics) return;
  // Read before the old body is released, so a change of stance keeps the feet where they were.
  const glm::vec3 feet = body_ ? body_->position() : object().position();
  body_.reset();
  CharacterSettings s;
  s.radius = capsuleRadius;
  s.height = height;
  s.layer = object().layer();
  s.group = PhysicsSystem::groupOf(object());
  // Rays that strike the moving capsule report the player's own body collider.
  if (Collider* c = bodyCollider()) {
    const HandleId cid = c->handleId();
    // Generation in the high 32 bits, index in the low: generation 2 and index 5 give 0x200000005.
    s.user = (uint64_t(cid.generation) << 32) | cid.index;
    c->shape = ShapeKind::Capsule;
    c->radius = capsuleRadius;
    c->height = height;
    // The object's origin is at the feet, so a capsule 1.8 high is centred 0.9 above it.
    c->center = {0, height * 0.5f, 0};
    c->rebuild();
  }
  body_ = std::make_unique<CharacterBody>(physics->world(), s, feet);
  height_ = height;
  // The new body has a new collider, so the ignored pairs must be set up again; references to
  // destroyed colliders are dropped first.
  std::erase_if(ignored_, [](const Ref<Collider>& c) { return !c; });
  for (const Ref<Collider>& c : ignored_)
    if (c->inWorld()) physics->world().ignoreCollision(body_->collider(), c->id(), true);
}

void FPSPlayer::onStart() {
  spawnPosition_ = object().position();
  spawnRotation_ = object().rotation();
  if (cameraObject.get() == nullptr) cameraObject = Ref<SceneObject>(eye());
  makeBody(standingHeight);
  height_ = standingHeight;
  eyeHeight_ = standingHeight - eyeBelowTop;
  if (SceneObject* e = eye()) e->setLocalPosition({0, eyeHeight_, 0});
}

void FPSPlayer::onEnabled() {
  if (!body_) return;
  // Whatever moved the object while it was switched off (a ride parks it under a holder), it is where the
  // body starts again, at rest.
  body_->setEnabled(true);
  body_->setPosition(object().position());
  velocity_ = {0, 0, 0};
}

// The player has two colliders, the component on its object and the one inside body_, and both
// must ignore the other. The list lets makeBody() repeat this for the next body.
void FPSPlayer::ignoreCollisionWith(Collider& other, bool ignore) {
  if (Collider* mine = bodyCollider()) Physics::IgnoreCollision(*mine, other, ignore);
  PhysicsSystem* physics = PhysicsSystem::current();
  if (physics && body_ && other.inWorld()) physics->world().ignoreCollision(body_->collider(), other.id(), ignore);
  // Removing any earlier entry keeps each collider in the list once, and is also how ignore =
  // false forgets it.
  std::erase_if(ignored_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
  if (ignore) ignored_.emplace_back(&other);
}

void FPSPlayer::onDisabled() {
  // The time scale is global, so it must not stay slowed while the player is switched off.
  endBulletTime();
  if (body_) body_->setEnabled(false);
}

void FPSPlayer::onDestroyed() {
  endBulletTime();
  body_.reset();
}

void FPSPlayer::onFrame() {
  const float dt = Time::deltaTime();
  const InputRecord& in = input();
  updateBulletTime(in);
  // Fades on unscaled time, from 1 to 0 in about 0.67 seconds, whatever the slow motion does.
  flash_ = std::max(0.0f, flash_ - Time::unscaledDeltaTime() * 1.5f);
  // Slow motion and the flash are handled above this, so they still update while the game is
  // paused.
  if (dt <= 0) return;
  // A dead or restarting player still goes through move() with an empty record, so gravity and
  // sliding carry on.
  move(dead_ || restartingFlag ? emptyRecord() : in, dt);
  // Out of the level (through a gap in its floor): nothing down there to stand on.
  if (!dead_ && object().position().y < killHeight) Hurt(health);

  // The eye follows crouching smoothly, and sinks to the floor on death.
  const float eyeTarget = dead_ ? 0.35f : height_ - eyeBelowTop;
  // Closes a share of the gap, a fifth of it at dt 0.02; the cap stops a long frame from
  // overshooting.
  eyeHeight_ += (eyeTarget - eyeHeight_) * std::min(1.0f, dt * 10.0f);
  if (SceneObject* e = eye()) {
    glm::vec3 p = e->localPosition();
    p.y = eyeHeight_;
    e->setLocalPosition(p);
  }
}

bool FPSPlayer::roomToStand() const {
  // Starts at the centre of the capsule's top cap. With heights 1.2 and 1.8 and radius 0.35, the
  // rays run from 0.85 up to 1.85, just past the standing head. One goes up the middle and four
  // near the rim, and a single hit blocks standing.
  const glm::vec3 head = object().position() + glm::vec3(0, height_ - capsuleRadius, 0);
  RaycastHit hit;
  const float need = standingHeight - height_ + 0.05f;
  for (const glm::vec3 off : {glm::vec3(0), glm::vec3(capsuleRadius * 0.7f, 0, 0), glm::vec3(-capsuleRadius * 0.7f, 0, 0),
                              glm::vec3(0, 0, capsuleRadius * 0.7f), glm::vec3(0, 0, -capsuleRadius * 0.7f)})
    if (Physics::Raycast(head + off, {0, 1, 0}, need + capsuleRadius, hit, KitLayers::kGeometryMask, &object())) return false;
  return true;
}

void FPSPlayer::move(const InputRecord& in, float dt) {
  // Crouch: a shorter capsule; standing up waits for head room.
  const bool wantCrouch = in.crouchHold;
  if (wantCrouch && !crouched_) {
    crouched_ = true;
    makeBody(crouchingHeight);
    height_ = crouchingHeight;
  } else if (!wantCrouch && crouched_ && roomToStand()) {
    crouched_ = false;
    makeBody(standingHeight);
    height_ = standingHeight;
  }

  // The tiny z term keeps normalize() from dividing by zero when the object faces straight up or
  // down.
  const glm::vec3 fwd = glm::normalize(glm::vec3(object().forward().x, 0, object().forward().z) + glm::vec3(0, 0, 1e-6f));
  const glm::vec3 right(fwd.z, 0, -fwd.x);
  glm::vec2 stick(in.moveX, in.moveY);
  if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = {0, 0};
  // Only overlong input is shortened: (1, 1) becomes about (0.71, 0.71), so diagonals are no
  // faster, while a half-tilted stick still walks slower.
  if (glm::length(stick) > 1) stick = glm::normalize(stick);
  sprinting_ = in.sprintHold && !crouched_ && stick.y > 0.3f;
  const float topSpeed = crouched_ ? crouchSpeed : sprinting_ ? sprintSpeed : walkSpeed;
  const glm::vec3 wish = (right * stick.x + fwd * stick.y) * topSpeed;

  const float accel = grounded_ ? groundAcceleration : airAcceleration;
  // The share of the speed gap closed this step: acceleration 10 at dt 0.02 closes 20%. Capped at
  // 1 so velocity never passes the wish.
  const float k = std::min(1.0f, accel * dt);
  velocity_.x += (wish.x - velocity_.x) * k;
  velocity_.z += (wish.z - velocity_.z) * k;

  // Needs a fresh press, so holding the button does not jump again on landing.
  const bool jumpEdge = in.jumpPress && !jumpWasDown_;
  jumpWasDown_ = in.jumpPress;
  if (jumpEdge && grounded_ && !crouched_) {
    velocity_.y = jumpSpeed;
    grounded_ = false;
  }
  velocity_.y -= gravity * dt;

  if (body_) {
    // The game places the player by moving its object (level start, dismounting): the body follows.
    if (glm::length(object().position() - body_->position()) > 1e-3f) {
      body_->setPosition(object().position());
      velocity_ = {0, 0, 0};
    }
    // The velocity returned by the slide replaces the one asked for, so it carries into the next
    // step.
    const glm::vec3 left = body_->moveAndSlide(velocity_, dt);
    grounded_ = body_->isGrounded();
    velocity_ = left;
    // Otherwise gravity, applied every step, could build up downward speed while standing.
    if (grounded_ && velocity_.y < 0) velocity_.y = 0;
    object().setPosition(body_->position());
  } else {
    // No physics in this scene: walk on the plane the player started on.
    glm::vec3 p = object().position() + velocity_ * dt;
    if (p.y <= spawnPosition_.y) {
      p.y = spawnPosition_.y;
      velocity_.y = 0;
      grounded_ = true;
    }
    object().setPosition(p);
  }
}

void FPSPlayer::updateBulletTime(const InputRecord& in) {
  const bool want = in.bulletTimePress;
  const double slow = slowScale();
  if (want && !bulletTime_) {
    bulletTime_ = true;
    slowEffect_ = true;
    // When slow motion begins during a pause, 1 is saved instead of 0, so ending it cannot freeze
    // the game; the branch below applies the slow scale once time runs again.
    savedScale_ = Time::timeScale() > 0 ? Time::timeScale() : 1.0;
    if (Time::timeScale() > 0) Time::setTimeScale(float(slow));
  } else if (want && bulletTime_) {
    // A pause (scale 0) is left alone; the resume that follows it is slowed again.
    const double now = Time::timeScale();
    if (now > 0 && std::abs(now - slow) > 1e-6) Time::setTimeScale(float(slow));
  } else if (!want && bulletTime_) {
    endBulletTime();
  }
}

void FPSPlayer::endBulletTime() {
  if (!bulletTime_) return;
  bulletTime_ = false;
  slowEffect_ = false;
  // This also runs from onDestroyed(), hence the check that the engine still exists. A paused
  // scale is left at 0.
  if (Engine::exists() && Time::timeScale() > 0) Time::setTimeScale(float(savedScale_));
}

void FPSPlayer::Hurt(float amount) {
  KitHit hit;
  hit.damage = amount;
  hit.direction = glm::vec3(0);  // no telling where it came from
  ApplyDamage(hit);
}

void FPSPlayer::ApplyDamage(const KitHit& hit) {
  // Non-finite, zero and negative amounts are dropped here, so a hit can neither heal nor turn
  // health into NaN.
  if (dead_ || restartingFlag || !std::isfinite(hit.damage) || hit.damage <= 0) return;
  health = std::max(0.0f, health - hit.damage);
  flash_ = 1;
  // Where it came from: the attacker when known, else back along the way it travelled.
  glm::vec3 from(0);
  if (SceneObject* a = hit.attacker.get()) from = a->position() - object().position();
  else from = -hit.direction;
  from.y = 0;
  // Points from the player towards the source, level with the ground, or is zero when unknown, as
  // with Hurt(). The shove below subtracts it to push away from the attacker.
  lastHitFrom_ = glm::length(from) > 1e-3f ? glm::normalize(from) : glm::vec3(0);
  // A blow up close shoves the player back a little.
  if (hit.melee) velocity_ -= lastHitFrom_ * 3.0f;
  // A fatal hit skips the pain sound, since die() plays the death sound.
  if (health > 0 && !painSound.empty()) KitSound::PlayAt(painSound, object().position());
  if (HealthReceiver* receiver = HealthReceiver::current()) receiver->setPlayerHealth(health);
  if (health <= 0 && !dead_) die();
}

void FPSPlayer::die() {
  dead_ = true;
  // Vertical speed is kept so a player killed in mid-air goes on falling.
  velocity_ = {0, velocity_.y, 0};
  KitSound::PlayAt(deathSound, object().position());
  log::info("player died");
  // With a delay of zero or less nothing is scheduled here, and the player stays dead until
  // Restart() is called.
  if (respawnDelay > 0) invoke("Restart", respawnDelay);
}

void FPSPlayer::Heal(float amount) {
  // Healing cannot revive; only Restart() clears dead_.
  if (dead_ || !std::isfinite(amount) || amount <= 0) return;
  health = std::min(maximumHitPoints, health + amount);
}

void FPSPlayer::Restart() {
  // While set, this blocks damage and input; the routine below clears it after a quarter second of
  // real time.
  restartingFlag = true;
  dead_ = false;
  health = maximumHitPoints;
  velocity_ = {0, 0, 0};
  flash_ = 0;
  object().setPosition(spawnPosition_);
  object().setRotation(spawnRotation_);
  // Must come before makeBody() below, which takes the feet position from the existing body.
  if (body_) body_->setPosition(spawnPosition_);
  if (crouched_) {
    crouched_ = false;
    makeBody(standingHeight);
  }
  // A second restart cancels the first one's timer, which would otherwise clear the flag too
  // early.
  if (restartRoutine_) stopRoutine(restartRoutine_);
  // The reference is passed as a parameter so the coroutine keeps its own copy across the wait; it
  // yields null if the player is destroyed meanwhile.
  restartRoutine_ = startRoutine([](Ref<FPSPlayer> self) -> Routine {
    co_await realSeconds(0.25);
    if (FPSPlayer* p = self.get()) p->restartingFlag = false;
  }(Ref<FPSPlayer>(this)));
}

}  // namespace pd
