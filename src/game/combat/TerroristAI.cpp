/*
 * Drives an armed enemy frame by frame: before it is alerted it stands or patrols, afterwards it
 * runs between waypoints or after the player and stops to fire. onFrame picks one behaviour step,
 * and the steps act through doIdle, doWalk, doRun and doShoot, which ease StateID and steer the
 * agent. doShoot only sets CanFire; fireStep makes the shot at the start of a later frame. Damage
 * comes in through ApplyDamage, which alerts the terrorist and, once health is used up, calls
 * OnDead to report the kill and schedule the removal.
 */
#include "game/combat/TerroristAI.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefsStore.h"
#include "game/mission/GameManager.h"
#include "game/mission/GameplayController.h"
#include "kits/character/Impacts.h"
#include "kits/character/KitLayers.h"
#include "kits/character/MuzzleFlash.h"
#include "kits/controls/HudCover.h"
#include "kits/indicators/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(TerroristAI) {
  r.PD_FIELD(TerroristAI, agent)
      .PD_FIELD(TerroristAI, model)
      .PD_FIELD(TerroristAI, muzzle)
      .PD_FIELD(TerroristAI, animator)
      .PD_FIELD(TerroristAI, wayPoints)
      .PD_FIELD(TerroristAI, totalWaypoints)
      .PD_FIELD(TerroristAI, _totalWaypoints)
      .PD_FIELD(TerroristAI, CanFreez)
      .PD_FIELD(TerroristAI, _StartBehave)
      .PD_FIELD(TerroristAI, _AlertBehave)
      .PD_FIELD(TerroristAI, isAlerted)
      .PD_FIELD(TerroristAI, canAlertOther)
      .PD_FIELD(TerroristAI, isRandom)
      .PD_FIELD(TerroristAI, indexOfPosition)
      .PD_FIELD(TerroristAI, StayTime)
      .PD_FIELD(TerroristAI, ShootingDistance)
      .PD_FIELD(TerroristAI, ShootTime)
      .PD_FIELD(TerroristAI, FireRate)
      .PD_FIELD(TerroristAI, Health)
      .PD_FIELD(TerroristAI, isDead)
      .PD_FIELD(TerroristAI, PlayerTarget)
      .PD_FIELD(TerroristAI, StateID)
      .PD_FIELD(TerroristAI, speedOfchange)
      .PD_FIELD(TerroristAI, walkSpeed)
      .PD_FIELD(TerroristAI, runSpeed)
      .PD_FIELD(TerroristAI, PlayerDamageApply)
      .PD_FIELD(TerroristAI, FireSound)
      .PD_FIELD(TerroristAI, AlertDialogues)
      .PD_FIELD(TerroristAI, DeathSound)
      .PD_FIELD(TerroristAI, CanFire)
      .PD_FIELD(TerroristAI, _fireRateCounter)
      .PD_FIELD(TerroristAI, shootTimer)
      .PD_FIELD(TerroristAI, stayTimer)
      .PD_FIELD(TerroristAI, tempPose)
      .PD_FIELD(TerroristAI, hit)
      .PD_FIELD(TerroristAI, Audios)
      .PD_FIELD(TerroristAI, gameplayController)
      .PD_FIELD(TerroristAI, deadCount)
      .PD_FIELD(TerroristAI, DetectDistance)
      .staticField("Mykills", &TerroristAI::Mykills)
      .staticField("giveReward", &TerroristAI::giveReward)
      .op("Hit", &TerroristAI::Hit)
      .op("setAlert", &TerroristAI::setAlert)
      .op("getAlert", &TerroristAI::getAlert)
      .op("canAlertOthers", &TerroristAI::canAlertOthers)
      .op("setFreez", &TerroristAI::setFreez)
      .op("call", &TerroristAI::call);
}

namespace {
// Remaining path distances that end a walk to a waypoint, and a follower's run toward its spot.
constexpr float kNearWaypoint = 7;
constexpr float kFarFromSpot = 50;

// The limit applies to the squared distance, so points closer than about 0.00001 units count as
// the same. The steps use this to avoid asking the agent again for a destination it already has.
bool differs(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 d = a - b;
  return glm::dot(d, d) >= 1e-10f;
}
}  // namespace

void TerroristAI::onStart() {
  if (auto* parent = wayPoints.get())
    for (SceneObject* c : parent->children()) totalWaypoints.push_back(Ref<SceneObject>(c));
  // With no waypoint objects the list of positions is left as authored instead of being emptied.
  if (!totalWaypoints.empty()) {
    _totalWaypoints.clear();
    for (auto& w : totalWaypoints)
      if (auto* p = w.get()) _totalWaypoints.push_back(p->position());
  }
  gameplayController = Ref<GameplayController>(Engine::current().world().findComponent<GameplayController>(true));
  if (auto* a = object().getComponent<AudioSource>()) Audios = Ref<AudioSource>(a);
  // Has to follow the lookup of Audios, or a terrorist that starts alerted would have no emitter
  // for its alert line.
  if (canAlertOther) setAlert();
  OffScreenIndicator::AddIndicator(object(), 0);
  Mykills = 0;
}

bool TerroristAI::findPlayer() {
  auto* kit = dynamic_cast<Component*>(Engine::current().world().findComponent<KitPlayer>());
  if (!kit) return false;
  PlayerTarget = Ref<SceneObject>(&kit->object());
  return true;
}

// Where it was last sent, as asked (the agent keeps the nearest mesh point of it); its own position before.
glm::vec3 TerroristAI::destination() const { return hasRequested_ ? requested_ : object().position(); }

void TerroristAI::setDestination(const glm::vec3& p) {
  requested_ = p;
  hasRequested_ = true;
  if (auto* a = agent.get()) a->SetDestination(p);
}

// Without an agent the distance reads 0, which the steps take as having arrived.
float TerroristAI::remaining() const {
  auto* a = agent.get();
  return a ? a->remainingDistance() : 0.0f;
}

void TerroristAI::headNearPlayer(float radius) {
  tempPose = getRandomPoint(radius);
  setDestination(tempPose);
}

void TerroristAI::setAlert() {
  if (isAlerted) return;
  if (auto* a = Audios.get(); a && !AlertDialogues.empty())
    a->PlayOneShot(AlertDialogues[size_t(Engine::current().random().range(0, int(AlertDialogues.size())))]);
  isAlerted = true;
  // findPlayer comes before the behaviour test, so a waypoint runner gets its target here too, but
  // only a follower sets off at once. With a target already authored nothing is requested here,
  // and followerStep chooses the destination.
  if (!PlayerTarget && findPlayer() && _AlertBehave == AlertBehave::FOLLOWER) headNearPlayer(5);
}

void TerroristAI::call() { GameplayController::updateCall = true; }

glm::vec3 TerroristAI::getRandomPoint(float radius) {
  SceneObject* player = PlayerTarget.get();
  if (!player) return destination();
  Random& random = Engine::current().random();
  glm::vec3 inBall;
  // Draws from a cube and rejects what falls outside the unit ball, which spreads the spots evenly
  // through the ball instead of crowding them toward the cube's corners.
  do {
    inBall = glm::vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
  } while (glm::dot(inBall, inBall) > 1.0f);
  NavMeshHit found;
  // The radius serves twice, as the size of the ball and as the search range around the spot, so
  // with 5 the result can lie up to 10 units from the player.
  if (NavMesh::SamplePosition(player->position() + inBall * radius, found, radius, 1)) return found.position;
  // Nowhere on the mesh near that spot: keep going where it was going.
  return destination();
}

// Rises gradually but falls at once, because the target is also the clamp's upper bound. From 0
// toward 2 with dt 0.02 and rate 2 the step is 2 * 0.02 * 2 = 0.08; from 2 toward 1 the sum is
// 1.96, which the clamp cuts to 1 in the same frame.
void TerroristAI::blend(float target, float dt) {
  StateID = std::clamp(StateID + (target - StateID) * dt * speedOfchange, 0.0f, target);
}

// A speed of 0 doubles as the mark that the agent is already halted, so repeated calls change
// nothing. The high acceleration lets it brake quickly.
void TerroristAI::halt() {
  auto* a = agent.get();
  if (!a || a->speed == 0) return;
  a->speed = 0;
  a->acceleration = 100;
  a->isStopped = true;
}

void TerroristAI::move(float speed, float dt) {
  if (auto* a = agent.get()) {
    // After halt the speed is 0 and differs from the walking or running speed, so this branch is
    // also what releases isStopped and restores the normal acceleration.
    if (a->speed != speed) {
      a->speed = speed;
      a->acceleration = 8;
      a->isStopped = false;
    }
    turnModel(a->desiredVelocity(), dt);
  }
}

// Only the horizontal part counts, and a nearly zero direction keeps the present facing because it
// has no angle. The yaw is measured from +z, so (1, 0, 0) gives 90 degrees. Each call covers a
// share of the remaining turn, 2 * 0.02 * 2 = 0.08 at dt 0.02 and rate 2, capped at 1 so that a
// long frame cannot overshoot.
void TerroristAI::turnModel(const glm::vec3& direction, float dt) {
  SceneObject* m = model.get();
  glm::vec2 flat(direction.x, direction.z);
  if (!m || glm::dot(flat, flat) < 1e-8f) return;
  glm::quat look = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
  m->setRotation(glm::slerp(m->rotation(), look, std::min(1.0f, 2 * dt * speedOfchange)));
}

void TerroristAI::doIdle() {
  blend(0, Time::deltaTime());
  halt();
}

void TerroristAI::doWalk() {
  blend(1, Time::deltaTime());
  move(walkSpeed, Time::deltaTime());
}

void TerroristAI::doRun() {
  blend(2, Time::deltaTime());
  move(runSpeed, Time::deltaTime());
}

// Passing false only clears CanFire and leaves motion to the caller, which is why the running
// steps call it right after doRun.
void TerroristAI::doShoot(bool canShoot) {
  CanFire = canShoot;
  if (!canShoot) return;
  float dt = Time::deltaTime();
  blend(3, dt);
  if (auto* player = PlayerTarget.get()) {
    glm::vec3 to = player->position() - object().position();
    to.y = 0;
    turnModel(to, dt);
  }
  halt();
}

// Needs at least one waypoint: with none the clamp's upper bound would be -1, below its lower
// bound, which std::clamp does not allow. The callers test for an empty list first. The index
// advances before use, so an ordered patrol starting at 0 heads for waypoint 1 first, and with
// four waypoints 3 is followed by 0.
void TerroristAI::nextWaypoint() {
  int count = int(_totalWaypoints.size());
  if (isRandom) indexOfPosition = Engine::current().random().range(0, count);
  else if (++indexOfPosition >= count) indexOfPosition = 0;
  indexOfPosition = std::clamp(indexOfPosition, 0, count - 1);
}

void TerroristAI::fireStep(float dt) {
  SceneObject* player = PlayerTarget.get();
  if (!player) return;
  glm::vec3 aim = player->position() + glm::vec3(0, 0.5f, 0);
  SceneObject* m = muzzle.get();
  glm::vec3 from = m ? m->position() : object().position() + glm::vec3(0, 1.4f, 0);
  // Hit zones (its own among them) never stop its rounds; walls and the player do.
  constexpr uint32_t kMask = ~(1u << KitLayers::kCharacter);
  OnHit = RaycastHit{};
  // A rifle poking through a wall or round a corner fires nothing: the line from its body to its
  // muzzle must be clear too, so a player can always answer the terrorist that hurts them.
  // A player pressed against it is struck on that line.
  const glm::vec3 body(object().position().x, from.y, object().position().z);
  // The length test keeps a zero direction out of the ray. When this short ray hits something,
  // OnHit keeps that hit and the long ray is skipped, so the code below judges whichever object
  // was struck first.
  const bool inTheWay = m && glm::distance(body, from) > 1e-3f &&
                        Physics::Raycast(body, from - body, glm::distance(body, from), OnHit, kMask, &object());
  if (!inTheWay && !Physics::Raycast(from, aim - from, 100, OnHit, kMask, &object())) return;
  SceneObject* struck = OnHit.object.get();
  if (!struck || struck->tag() != "Player") return;
  // Time counts only on frames where the ray strikes the player, and it is kept when the line is
  // broken: 0.2 s gathered before he takes cover leaves 0.1 s to go at a FireRate of 0.3.
  _fireRateCounter += dt;
  if (_fireRateCounter >= FireRate) {
    _fireRateCounter = 0;
    if (auto* a = Audios.get(); a && !FireSound.empty()) a->PlayOneShot(FireSound);
    if (m) MuzzleFlash::fire(*m);
    KitHit shot;
    shot.damage = PlayerDamageApply;
    shot.direction = glm::normalize(aim - from);
    shot.point = OnHit.point;
    shot.attacker = Ref<SceneObject>(&object());
    Impacts::deliver(*struck, shot);
  }
}

bool TerroristAI::roundIsOver() {
  const GameManager* gm = GameManager::instance();
  return gm && (gm->gameState == GameState::Completed || gm->gameState == GameState::Failed);
}

// Sets isAlerted directly, so no alert line plays now and a later setAlert returns at once. Making
// its own position the destination leaves it no path to follow.
void TerroristAI::standDown() {
  isAlerted = true;
  doShoot(false);
  doIdle();
  setDestination(object().position());
}

// True during the last tenth of the reaction last triggered, when onFrame holds the terrorist
// still instead of running a behaviour step.
bool TerroristAI::hitReactionEnding() {
  Animator* anim = animator.get();
  if (!anim || hit.empty()) return false;
  const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
  return s.isName(hit) && s.normalizedTime > 0.9f;
}

bool TerroristAI::headForNextWaypoint() {
  nextWaypoint();
  const glm::vec3& target = _totalWaypoints[size_t(indexOfPosition)];
  if (!differs(destination(), target)) return false;
  setDestination(target);
  return true;
}

void TerroristAI::unalertedStep(float dt) {
  // A walker without waypoints has nowhere to go and stands.
  if (_StartBehave != StartBehave::WALKER || _totalWaypoints.empty()) {
    doIdle();
    return;
  }
  if (remaining() >= kNearWaypoint) {
    doWalk();
    return;
  }
  stayTimer += dt;
  if (stayTimer < StayTime) {
    doIdle();
    return;
  }
  // Cleared before leaving, so the next stop lasts the full StayTime. If the chosen waypoint is
  // the one it already stands at, it idles and waits again.
  stayTimer = 0;
  if (!headForNextWaypoint()) doIdle();
}

void TerroristAI::waypointRunnerStep(float dt) {
  if (remaining() >= kNearWaypoint) {
    doRun();
    doShoot(false);
    return;
  }
  shootTimer += dt;
  if (shootTimer >= ShootTime) {
    shootTimer = 0;
    headForNextWaypoint();
    return;
  }
  doShoot(true);
}

// Reads PlayerTarget without a test; onFrame calls it only once the target is set.
void TerroristAI::followerStep(float dt) {
  const glm::vec3 playerAt = PlayerTarget->position();
  const float d = glm::distance(playerAt, object().position());
  if (d >= ShootingDistance) {
    doRun();
    doShoot(false);
    if (differs(destination(), playerAt)) setDestination(playerAt);
    return;
  }
  if (remaining() >= kFarFromSpot) {
    doRun();
    doShoot(false);
    // Right after a chase the destination is still the player's position and differs from
    // tempPose, so a spot near him is picked. headNearPlayer makes the two equal, which keeps a
    // new spot from being drawn every frame.
    if (differs(destination(), tempPose)) headNearPlayer(2);
    return;
  }
  shootTimer += dt;
  if (shootTimer >= ShootTime) {
    shootTimer = 0;
    headNearPlayer(2);
    return;
  }
  doShoot(true);
}

void TerroristAI::onFrame() {
  const float dt = Time::deltaTime();
  // While a panel covers play (the objective at the start) the player has no controls, so nobody shoots him.
  if (CanFire && !CanFreez && !isDead && !HudCover::covered()) fireStep(dt);
  if (roundIsOver()) {
    standDown();
    return;
  }
  if (isDead) return;
  if (CanFreez || hitReactionEnding()) {
    halt();
    return;
  }
  // Sent before the behaviour step runs, so the animator receives the blend worked out on an
  // earlier frame.
  if (Animator* anim = animator.get()) anim->SetFloat("State_ID", StateID);

  if (!isAlerted) {
    unalertedStep(dt);
  } else if (!PlayerTarget) {
    if (findPlayer()) headNearPlayer(5);
  } else if (_AlertBehave == AlertBehave::WAYPOINTS && !_totalWaypoints.empty()) {
    waypointRunnerStep(dt);
  } else {
    // A waypoint runner without waypoints closes in on the player instead.
    followerStep(dt);
  }
}

void TerroristAI::ApplyDamage(float _dmg, const glm::vec3& _dir, const std::string& _hittedOn) {
  (void)_hittedOn;
  if (isDead || !std::isfinite(_dmg)) return;  // a NaN would leave a health that never reaches zero
  Health -= _dmg;
  if (Health <= 0) {
    // Reached once per terrorist, since isDead turns away every later hit at the top.
    OnDead(_dir);
    isDead = true;
  }
  if (!isAlerted) setAlert();
  // The name is kept because hitReactionEnding compares the animator's current state with it.
  hit = "Hitted_" + std::to_string(Engine::current().random().range(1, 4));
  if (auto* a = animator.get()) a->SetTrigger(hit);
}

void TerroristAI::OnDead(const glm::vec3& dir) {
  (void)dir;
  OffScreenIndicator::RemoveIndicator(object());
  if (auto* gm = GameManager::instance()) gm->updateTerroristKills();
  // The popup routine runs on this component and waits one second, so it can hide the popup before
  // the object is destroyed after two.
  startRoutine(rewardOnEnimiDead());
  giveReward = true;
  if (auto* a = animator.get()) a->Play("Dead");
  if (auto* a = Audios.get(); a && !DeathSound.empty()) a->PlayOneShot(DeathSound);
  --GameplayController::deadCounter;
  ++Mykills;
  Engine::current().world().destroy(&object(), 2.0f);
  ++deadCount;
  pref::DeadEnimies.set(deadCount);
  GameplayController::updateCall = true;
  // The dead neither shoot nor walk on for the two seconds the body still lies there.
  CanFire = false;
  if (auto* m = muzzle.get()) m->setActive(false);
  halt();
}

Routine TerroristAI::rewardOnEnimiDead() {
  Ref<SceneObject> popup = gameplayController ? gameplayController->enimiDeadReward : Ref<SceneObject>{};
  if (auto* p = popup.get()) p->setActive(true);
  co_await seconds(1);
  // Looked up again after the wait, as the popup may have been destroyed meanwhile.
  if (auto* p = popup.get()) p->setActive(false);
}

}  // namespace pd
