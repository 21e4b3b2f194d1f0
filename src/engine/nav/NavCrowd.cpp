/*
 * Wraps a Detour crowd so that ids held by callers stay good while the crowd beneath them is
 * rebuilt. An id leads through find() to a slot, which keeps the settings, destination and stopped
 * flag. applyParams() sends the settings to Detour and requestTarget() asks for a path; update()
 * then moves the agents, and the getters read the results back. Growing the crowd or changing the
 * mesh makes a new Detour crowd and refills it from the slots, so state that must outlast this
 * belongs in a slot or in filterMasks_.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace pd {
namespace {

constexpr int kMaxStraightCorners = 256;
// Long frames are split so an agent never jumps through a wall corner in one step.
constexpr float kMaxStep = 0.05f;
// At 0.05 s a step, 20 steps cover one second; for longer frames the step grows instead of the
// count.
constexpr int kMaxSubSteps = 20;
// How far from the mesh a destination may be and still snap onto it.
constexpr float kTargetSearch[3] = {2.0f, 4.0f, 2.0f};

glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// Covers the states between requesting a target and having its path. The failed state is not among
// them, so a failed request counts as neither pending nor valid.
bool isPending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavCrowd::NavCrowd(std::shared_ptr<NavMeshData> mesh, int capacity, float maxAgentRadius)
    : mesh_(std::move(mesh)), capacity_(std::max(capacity, 1)), maxAgentRadius_(maxAgentRadius) {
  assert(mesh_);
  // Entry 0 has to exist before the crowd is built: index f in this list is Detour filter f, and
  // agents are first placed with filter 0.
  filterMasks_.push_back(NavArea::AllAreas);
  straight_.resize(kMaxStraightCorners * 3);
  rebuildCrowd(capacity_);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

const NavCrowd::Slot* NavCrowd::find(NavAgentId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  // The generation tells a reused slot from its earlier owner: once agent {3, 0} is removed, slot
  // 3 returns as {3, 1} and the old id fails here.
  return (s.live && s.generation == id.generation) ? &s : nullptr;
}

NavCrowd::Slot* NavCrowd::find(NavAgentId id) {
  return const_cast<Slot*>(static_cast<const NavCrowd*>(this)->find(id));
}

bool NavCrowd::contains(NavAgentId id) const { return find(id) != nullptr; }

// Replaces the Detour crowd and adds the live agents again from their slots. Their Detour indices
// may change, their velocities start from zero and their paths are requested afresh. The
// constructor calls this with no crowd and no slots, which makes it a plain first build.
void NavCrowd::rebuildCrowd(int capacity) {
  // Keep where everyone stands before the old crowd goes.
  std::vector<glm::vec3> positions(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && crowd_) positions[i] = toVec(crowd_->getAgent(slots_[i].agent)->npos);
  }
  dtFreeCrowd(crowd_);
  capacity_ = capacity;
  crowd_ = dtAllocCrowd();
  [[maybe_unused]] const bool ok = crowd_->init(capacity_, maxAgentRadius_, mesh_->detour());
  assert(ok);
  dtObstacleAvoidanceParams avoid;
  // A new crowd starts with Detour's default avoidance settings, so set 0, the one applyParams()
  // selects, must be tuned again on each rebuild.
  std::memcpy(&avoid, crowd_->getObstacleAvoidanceParams(0), sizeof avoid);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  // Restores the filters under their old indices before any agent uses them. Detour's flags are 16
  // bits wide, so AllAreas (-1) becomes 0xffff.
  for (std::size_t f = 0; f < filterMasks_.size(); ++f) {
    crowd_->getEditableFilter(static_cast<int>(f))
        ->setIncludeFlags(static_cast<unsigned short>(filterMasks_[f] & 0xffff));
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.live) continue;
    const float p[3] = {positions[i].x, positions[i].y, positions[i].z};
    // Provisional settings, enough to obtain the agent index that applyParams() needs. The zeroed
    // filter type makes the placement search use all areas, whatever the agent's own mask is.
    dtCrowdAgentParams ap{};
    ap.height = 1.0f;
    s.agent = crowd_->addAgent(p, &ap);
    assert(s.agent >= 0);
    applyParams(s);
    // Has to follow applyParams(), because requestTarget() searches with the filter stored on the
    // Detour agent. If the mesh has nothing near the target, hasTarget is cleared.
    if (s.hasTarget) requestTarget(s);
  }
}

// Finds or registers the filter for a mask, so agents with equal masks share one. Entries are kept
// for the crowd's lifetime, even when no agent uses them any more.
int NavCrowd::filterFor(int areaMask) {
  for (std::size_t f = 0; f < filterMasks_.size(); ++f) {
    if (filterMasks_[f] == areaMask) return static_cast<int>(f);
  }
  if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;  // all areas
  filterMasks_.push_back(areaMask);
  const int f = static_cast<int>(filterMasks_.size() - 1);
  crowd_->getEditableFilter(f)->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  return f;
}

void NavCrowd::applyParams(Slot& s) {
  const NavAgentParams& p = s.params;
  dtCrowdAgentParams ap{};
  // Capped because the crowd was initialised with maxAgentRadius_ as its largest agent.
  ap.radius = std::clamp(p.radius, 0.0f, maxAgentRadius_);
  ap.height = std::max(p.height, 0.01f);
  ap.maxAcceleration = std::max(p.acceleration, 0.0f);
  // Holding still keeps the corridor, so resuming needs no new path.
  ap.maxSpeed = s.stopped ? 0.0f : std::max(p.speed, 0.0f);
  // Both ranges grow with the body: a radius of 0.5 gives 6 for neighbours and 15 for path
  // shortcuts. The 0.1 floor keeps them from shrinking to nothing for tiny agents.
  ap.collisionQueryRange = std::max(ap.radius, 0.1f) * 12.0f;
  ap.pathOptimizationRange = std::max(ap.radius, 0.1f) * 30.0f;
  ap.separationWeight = 2.0f;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.avoidOthers) ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  if (p.separate) ap.updateFlags |= DT_CROWD_SEPARATION;
  ap.obstacleAvoidanceType = 0;
  ap.queryFilterType = static_cast<unsigned char>(filterFor(p.areaMask));
  ap.userData = nullptr;
  crowd_->updateAgentParameters(s.agent, &ap);
}

// Snaps the slot's target to the mesh and queues the path search, which later update() calls carry
// out. When nothing is near, it drops the old path and clears hasTarget, which is how
// setDestination() learns of the failure.
void NavCrowd::requestTarget(Slot& s) {
  const dtCrowdAgent* ag = crowd_->getAgent(s.agent);
  const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
  const float t[3] = {s.target.x, s.target.y, s.target.z};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(t, kTargetSearch, filter, &ref, nearest)) ||
      !ref) {
    crowd_->resetMoveTarget(s.agent);
    s.hasTarget = false;
    return;
  }
  s.target = toVec(nearest);
  crowd_->requestMoveTarget(s.agent, ref, nearest);
}

NavAgentId NavCrowd::add(const glm::vec3& position, const NavAgentParams& params) {
  // Grows before a slot is taken, since the rebuild adds live slots itself. With a capacity of 64,
  // the 65th agent doubles it to 128.
  if (live_ >= capacity_) rebuildCrowd(capacity_ * 2);
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  const float p[3] = {position.x, position.y, position.z};
  dtCrowdAgentParams ap{};
  ap.height = 1.0f;
  s.agent = crowd_->addAgent(p, &ap);
  assert(s.agent >= 0);
  s.live = true;
  s.params = params;
  // A reused slot still carries its last owner's flags, and applyParams() would turn a leftover
  // stopped into a top speed of 0.
  s.stopped = false;
  s.hasTarget = false;
  applyParams(s);
  ++live_;
  return {index, s.generation};
}

void NavCrowd::remove(NavAgentId id) {
  Slot* s = find(id);
  if (!s) return;
  crowd_->removeAgent(s->agent);
  s->live = false;
  s->agent = -1;
  ++s->generation;
  freeSlots_.push_back(id.index);
  --live_;
}

void NavCrowd::update(float dt) {
  // The negated test also turns away a NaN step.
  if (!(dt > 0.0f) || live_ == 0) return;
  // A frame of 0.12 s gives ceil(2.4) = 3 steps of 0.04 s.
  const int steps = std::min(kMaxSubSteps, static_cast<int>(std::ceil(dt / kMaxStep)));
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) crowd_->update(step, nullptr);
}

void NavCrowd::setMesh(std::shared_ptr<NavMeshData> mesh) {
  assert(mesh);
  // The old crowd still points into the old mesh while agents are moved across.
  const std::shared_ptr<NavMeshData> old = std::exchange(mesh_, std::move(mesh));
  rebuildCrowd(capacity_);
}

bool NavCrowd::setDestination(NavAgentId id, const glm::vec3& target) {
  Slot* s = find(id);
  // An agent that stands nowhere on the mesh cannot plan; warp it onto the mesh first.
  if (!s || crowd_->getAgent(s->agent)->state == DT_CROWDAGENT_STATE_INVALID) return false;
  const dtCrowdAgent* ag = crowd_->getAgent(s->agent);
  // Compares with the point as asked for, because target has been snapped and may differ from it.
  // A failed request does not pass the state test, so asking again retries it.
  if (s->hasTarget && s->requested == target &&
      (ag->targetState == DT_CROWDAGENT_TARGET_VALID || isPending(*ag))) {
    return true;  // asked again for the same point (every frame, say): keep the path
  }
  s->hasTarget = true;
  s->requested = target;
  s->target = target;
  requestTarget(*s);
  return s->hasTarget;
}

void NavCrowd::clearDestination(NavAgentId id) {
  Slot* s = find(id);
  if (!s) return;
  s->hasTarget = false;
  crowd_->resetMoveTarget(s->agent);
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
  Slot* s = find(id);
  if (!s || s->stopped == stopped) return;
  s->stopped = stopped;
  applyParams(*s);
}

bool NavCrowd::warp(NavAgentId id, const glm::vec3& position) {
  Slot* s = find(id);
  if (!s) return false;
  // The agent is taken out and added again, so its settings and destination must be sent once
  // more. The slot stays, and the caller's id with it.
  crowd_->removeAgent(s->agent);
  const float p[3] = {position.x, position.y, position.z};
  dtCrowdAgentParams ap{};
  ap.height = 1.0f;
  s->agent = crowd_->addAgent(p, &ap);
  assert(s->agent >= 0);
  applyParams(*s);
  if (s->hasTarget) requestTarget(*s);
  return crowd_->getAgent(s->agent)->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
  Slot* s = find(id);
  if (!s) return;
  const bool newMask = s->params.areaMask != params.areaMask;
  s->params = params;
  applyParams(*s);
  // The existing path was planned under the old mask and may cross areas now forbidden, so it is
  // planned again.
  if (newMask && s->hasTarget) requestTarget(*s);
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
  const Slot* s = find(id);
  return s ? s->params : NavAgentParams{};
}

bool NavCrowd::stopped(NavAgentId id) const {
  const Slot* s = find(id);
  return s && s->stopped;
}

glm::vec3 NavCrowd::position(NavAgentId id) const {
  const Slot* s = find(id);
  return s ? toVec(crowd_->getAgent(s->agent)->npos) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::velocity(NavAgentId id) const {
  const Slot* s = find(id);
  return s ? toVec(crowd_->getAgent(s->agent)->vel) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::desiredVelocity(NavAgentId id) const {
  const Slot* s = find(id);
  return s ? toVec(crowd_->getAgent(s->agent)->nvel) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::destination(NavAgentId id) const {
  const Slot* s = find(id);
  return (s && s->hasTarget) ? s->target : glm::vec3(0.0f);
}

bool NavCrowd::hasDestination(NavAgentId id) const {
  const Slot* s = find(id);
  return s && s->hasTarget;
}

bool NavCrowd::pathPending(NavAgentId id) const {
  const Slot* s = find(id);
  return s && s->hasTarget && isPending(*crowd_->getAgent(s->agent));
}

bool NavCrowd::hasPath(NavAgentId id) const {
  const Slot* s = find(id);
  return s && s->hasTarget && crowd_->getAgent(s->agent)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::pathPartial(NavAgentId id) const {
  const Slot* s = find(id);
  // hasPath() is false for a dead id, so s is not null when it is read.
  return hasPath(id) && crowd_->getAgent(s->agent)->partial;
}

bool NavCrowd::onMesh(NavAgentId id) const {
  const Slot* s = find(id);
  return s && crowd_->getAgent(s->agent)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Adds up the crowd's own look-ahead corners when they already reach the end of the path.
// Otherwise it straightens the whole corridor into straight_, a scratch buffer that calls on this
// crowd share even though the method is const.
float NavCrowd::remainingDistance(NavAgentId id) const {
  const Slot* s = find(id);
  if (!s || !s->hasTarget) return 0.0f;
  const dtCrowdAgent* ag = crowd_->getAgent(s->agent);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
  const float* target = ag->corridor.getTarget();
  if (ag->ncorners == 0) return dtVdist(ag->npos, target);
  if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
    float total = dtVdist(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i) {
      total += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    }
    return total;
  }
  // The end lies beyond the few corners the crowd looks ahead; pull the whole corridor.
  int n = 0;
  const dtStatus st = crowd_->getNavMeshQuery()->findStraightPath(
      ag->npos, target, ag->corridor.getPath(), ag->corridor.getPathCount(), straight_.data(),
      nullptr, nullptr, &n, kMaxStraightCorners);
  if (dtStatusFailed(st) || n == 0) return std::numeric_limits<float>::infinity();
  float total = 0.0f;
  // The first point is the start itself, so points at 0, 3 and 7 m along a line give 3 + 4 = 7.
  for (int i = 1; i < n; ++i) total += dtVdist(&straight_[(i - 1) * 3], &straight_[i * 3]);
  return total;
}

}  // namespace pd
