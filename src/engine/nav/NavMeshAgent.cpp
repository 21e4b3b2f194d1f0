/*
 * Links a scene object to one agent slot in the navigation crowd. A destination set before a slot
 * exists is stored and replayed by `joined`; afterwards it goes straight to the crowd.
 * `pushSettings` hands the public fields and outside moves to the crowd, and `pullState` copies
 * the simulated position and heading back to the object. Both use `id_` unchecked, so they need a
 * joined agent, while the public queries go through `liveCrowd` and fall back to defaults or the
 * stored request.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavSystem.h"

namespace pd {

PD_REGISTER(NavMeshAgent) {
  r.PD_FIELD(NavMeshAgent, speed)
      .PD_FIELD(NavMeshAgent, angularSpeed)
      .PD_FIELD(NavMeshAgent, acceleration)
      .PD_FIELD(NavMeshAgent, stoppingDistance)
      .PD_FIELD(NavMeshAgent, radius)
      .PD_FIELD(NavMeshAgent, height)
      .PD_FIELD(NavMeshAgent, baseOffset)
      .PD_FIELD(NavMeshAgent, areaMask)
      .PD_FIELD(NavMeshAgent, isStopped)
      .PD_FIELD(NavMeshAgent, updatePosition)
      .PD_FIELD(NavMeshAgent, updateRotation)
      .PD_FIELD(NavMeshAgent, obstacleAvoidance)
      .field("remainingDistance", &NavMeshAgent::reportedRemainingDistance)
      .field("velocity", &NavMeshAgent::reportedVelocity)
      .field("desiredVelocity", &NavMeshAgent::reportedDesiredVelocity)
      .field("destination", &NavMeshAgent::reportedDestination)
      .field("pathPending", &NavMeshAgent::reportedPathPending)
      .field("hasPath", &NavMeshAgent::reportedHasPath)
      .field("isOnNavMesh", &NavMeshAgent::reportedOnNavMesh)
      .op("ResetPath", &NavMeshAgent::ResetPath);
}

namespace {
// An agent slower than this keeps its heading instead of spinning on the spot.
constexpr float kTurnMinSpeed = 0.1f;
}  // namespace

// Looks the crowd up afresh on each call instead of keeping a pointer, and confirms that it still
// contains `id_`, so a slot the crowd has dropped reads as "no crowd" rather than being queried.
NavCrowd* NavMeshAgent::liveCrowd() const {
  if (!id_.assigned()) return nullptr;
  NavSystem* nav = NavSystem::current();
  NavCrowd* crowd = nav ? nav->crowd() : nullptr;
  return (crowd && crowd->contains(id_)) ? crowd : nullptr;
}

NavAgentParams NavMeshAgent::crowdParams() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.areaMask = areaMask;
  p.avoidOthers = obstacleAvoidance;
  return p;
}

void NavMeshAgent::onEnabled() {
  if (NavSystem* nav = NavSystem::current()) nav->addAgent(*this);
}

void NavMeshAgent::onDisabled() {
  if (NavSystem* nav = NavSystem::current()) nav->removeAgent(*this);
  id_ = {};
}

void NavMeshAgent::joined(NavCrowd& crowd, NavAgentId id) {
  id_ = id;
  crowd.setStopped(id_, isStopped);
  if (hasPendingDestination_) {
    hasPendingDestination_ = false;
    crowd.setDestination(id_, pendingDestination_);
  }
  // Forgets any position written during an earlier membership; otherwise the first `pushSettings`
  // would compare the object with a stale `lastWritten_` and warp the agent.
  wrotePosition_ = false;
  report(crowd);
}

void NavMeshAgent::left() {
  id_ = {};
  reportedVelocity = reportedDesiredVelocity = glm::vec3(0.0f);
  reportedPathPending = reportedHasPath = reportedOnNavMesh = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (NavCrowd* crowd = liveCrowd()) {
    const bool ok = crowd->setDestination(id_, target);
    report(*crowd);
    return ok;
  }
  // Not in a crowd yet (no mesh so far): go there once it joins.
  hasPendingDestination_ = true;
  pendingDestination_ = target;
  reportedPathPending = true;
  // Without a crowd the target cannot be checked against a mesh, so true here means only that the
  // agent is enabled and the request is stored.
  return isActiveAndEnabled();
}

void NavMeshAgent::ResetPath() {
  hasPendingDestination_ = false;
  if (NavCrowd* crowd = liveCrowd()) {
    crowd->clearDestination(id_);
    report(*crowd);
  }
}

glm::vec3 NavMeshAgent::destination() const {
  const NavCrowd* crowd = liveCrowd();
  if (!crowd) return hasPendingDestination_ ? pendingDestination_ : object().position();
  return crowd->hasDestination(id_) ? crowd->destination(id_) : crowd->position(id_);
}

float NavMeshAgent::remainingDistance() const {
  const NavCrowd* crowd = liveCrowd();
  // Infinity keeps a test such as "remaining distance below 1" from reporting arrival while the
  // request is still waiting.
  if (!crowd) return hasPendingDestination_ ? std::numeric_limits<float>::infinity() : 0.0f;
  return crowd->remainingDistance(id_);
}

glm::vec3 NavMeshAgent::velocity() const {
  const NavCrowd* crowd = liveCrowd();
  return crowd ? crowd->velocity(id_) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
  const NavCrowd* crowd = liveCrowd();
  return crowd ? crowd->desiredVelocity(id_) : glm::vec3(0.0f);
}

bool NavMeshAgent::pathPending() const {
  const NavCrowd* crowd = liveCrowd();
  return crowd ? crowd->pathPending(id_) : hasPendingDestination_;
}

bool NavMeshAgent::hasPath() const {
  const NavCrowd* crowd = liveCrowd();
  return crowd && crowd->hasPath(id_);
}

bool NavMeshAgent::isOnNavMesh() const {
  const NavCrowd* crowd = liveCrowd();
  return crowd && crowd->onMesh(id_);
}

void NavMeshAgent::pushSettings(NavCrowd& crowd) {
  // Something else moved the object (a spawn point, a cut-scene): start from there.
  if (updatePosition && wrotePosition_ && glm::distance(object().position(), lastWritten_) > 1e-3f) {
    // The crowd works with the point on the mesh, so the offset added in `pullState` is taken off
    // again: an object at y = 3 with `baseOffset` 1 warps to y = 2.
    crowd.warp(id_, object().position() - glm::vec3(0.0f, baseOffset, 0.0f));
  }
  const NavAgentParams wanted = crowdParams();
  const NavAgentParams now = crowd.params(id_);
  if (wanted.radius != now.radius || wanted.height != now.height || wanted.speed != now.speed ||
      wanted.acceleration != now.acceleration || wanted.areaMask != now.areaMask ||
      wanted.avoidOthers != now.avoidOthers) {
    crowd.setParams(id_, wanted);
  }
  // Recomputed on each push, so the brake releases by itself: with `stoppingDistance` 2 the agent
  // holds at 1.5 left and moves again once a new path is 10 long. `hasPath` is needed because the
  // distance is also 0 without a destination. `isStopped` is left untouched, so the user's own
  // setting survives.
  const bool braking = stoppingDistance > 0.0f && crowd.hasPath(id_) &&
                       crowd.remainingDistance(id_) <= stoppingDistance;
  crowd.setStopped(id_, isStopped || braking);
}

void NavMeshAgent::pullState(NavCrowd& crowd, float dt) {
  SceneObject& o = object();
  if (updatePosition) {
    const glm::vec3 placed = crowd.position(id_) + glm::vec3(0.0f, baseOffset, 0.0f);
    o.setPosition(placed);
    lastWritten_ = placed;
    wrotePosition_ = true;
  }
  const glm::vec3 v = crowd.velocity(id_);
  if (updateRotation && dt > 0.0f && glm::length(glm::vec2(v.x, v.z)) > kTurnMinSpeed) {
    const glm::vec3 f = o.forward();
    const float current = std::atan2(f.x, f.z);
    const float target = std::atan2(v.x, v.z);
    // The remainder brings the difference into -pi to pi, so the turn takes the short way round.
    // From 170 to -170 degrees the raw difference is -340 and becomes +20; at 120 degrees per
    // second and a step of 0.05 s the clamp allows 6, giving a heading of 176.
    float delta = std::remainder(target - current, 2.0f * glm::pi<float>());
    const float maxTurn = glm::radians(angularSpeed) * dt;
    delta = std::clamp(delta, -maxTurn, maxTurn);
    o.setRotation(glm::angleAxis(current + delta, glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  report(crowd);
}

void NavMeshAgent::report(const NavCrowd& crowd) {
  reportedRemainingDistance = crowd.remainingDistance(id_);
  reportedVelocity = crowd.velocity(id_);
  reportedDesiredVelocity = crowd.desiredVelocity(id_);
  reportedDestination = crowd.hasDestination(id_) ? crowd.destination(id_) : crowd.position(id_);
  reportedPathPending = crowd.pathPending(id_);
  reportedHasPath = crowd.hasPath(id_);
  reportedOnNavMesh = crowd.onMesh(id_);
}

}  // namespace pd
