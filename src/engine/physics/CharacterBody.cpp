#include "engine/physics/CharacterBody.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec3 horizontal(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

CharacterBody::CharacterBody(PhysicsWorld& world, const CharacterSettings& settings, const glm::vec3& feet)
    : world_(world), settings_(settings), feet_(feet) {
  configure();
  ColliderDesc d;
  d.shape.kind = ShapeKind::Capsule;
  d.shape.radius = settings_.radius;
  d.shape.height = settings_.height;
  d.shape.center = glm::vec3(0.0f, settings_.centerHeight, 0.0f);
  d.layer = std::clamp(settings_.layer, 0, kPhysicsLayerCount - 1);
  d.group = settings_.group;
  d.user = settings_.user;
  Pose pose;
  pose.position = feet;
  collider_ = world_.addCollider(d, pose);
  world_.setMobile(collider_, true);
  filter_.exclude = collider_;
  filter_.skipIgnoredOfExclude = true;
}

CharacterBody::CharacterBody(PhysicsWorld& world, const CharacterSettings& settings, ColliderId capsule,
                             const glm::vec3& feet)
    : world_(world), settings_(settings), collider_(capsule), owns_(false), feet_(feet) {
  configure();
  world_.setMobile(collider_, true);
  filter_.exclude = collider_;
  filter_.skipIgnoredOfExclude = true;
}

void CharacterBody::configure() {
  settings_.radius = std::max(settings_.radius, 0.01f);
  settings_.height = std::max(settings_.height, settings_.radius * 2.0f);
  if (settings_.centerHeight < 0.0f) settings_.centerHeight = settings_.height * 0.5f;
  settings_.maxSlides = std::max(settings_.maxSlides, 1);
  cosFloor_ = std::cos(settings_.floorMaxAngle);
  const int layer = std::clamp(settings_.layer, 0, kPhysicsLayerCount - 1);
  filter_.layerMask = settings_.collisionMask & world_.layerCollisionMask(layer);
  filter_.excludeGroup = settings_.group;
}

CharacterBody::~CharacterBody() {
  if (owns_) world_.removeCollider(collider_);
}

void CharacterBody::setEnabled(bool enabled) { world_.setEnabled(collider_, enabled); }

void CharacterBody::setPosition(const glm::vec3& feet) {
  recoverAll_ = true;
  place(feet);
}

void CharacterBody::place(const glm::vec3& feet) {
  feet_ = feet;
  Pose pose = world_.pose(collider_);  // an adopted collider keeps its object's rotation and scale
  pose.position = feet;
  world_.setPose(collider_, pose);
}

bool CharacterBody::sweep(const glm::vec3& from, const glm::vec3& motion, SweepHitInfo& hit) const {
  return world_.sweepCapsule(from, settings_.radius, settings_.height, motion, hit, filter_);
}

bool CharacterBody::floorAt(const SweepHitInfo& hit, float centerY, glm::vec3& normal) const {
  if (isFloor(hit.normal)) {
    normal = hit.normal;
    return true;
  }
  // The rounded bottom resting on an edge: what counts is the face just beyond the edge.
  const float bottomSphereY = centerY - (settings_.height * 0.5f - settings_.radius);  // centre of the lower cap
  if (hit.point.y > bottomSphereY - 1e-3f) return false;
  glm::vec3 inward = -horizontal(hit.normal);
  const float len = glm::length(inward);
  if (len < 1e-5f) return false;
  inward /= len;
  RayHitInfo ray;
  if (!world_.raycast(hit.point + inward * 0.02f + kUp * 0.05f, -kUp, 0.1f, ray, filter_) || !isFloor(ray.normal))
    return false;
  normal = ray.normal;
  return true;
}

bool CharacterBody::tryStep(glm::vec3& c, glm::vec3& motion) {
  const glm::vec3 ahead = horizontal(motion);
  const float aheadLength = glm::length(ahead);
  if (aheadLength < 1e-5f || settings_.stepHeight <= 0.0f) return false;
  const glm::vec3 dir = ahead / aheadLength;
  SweepHitInfo hit;
  // Up, forward far enough to be over the step, then down onto it.
  float rise = settings_.stepHeight + settings_.skin;
  if (sweep(c, kUp * rise, hit)) rise = std::max(0.0f, hit.fraction * rise - settings_.skin);
  if (rise < 0.01f) return false;
  const glm::vec3 raised = c + kUp * rise;
  const float look = std::max(aheadLength, settings_.radius);
  float reach = look;
  if (sweep(raised, dir * look, hit)) reach = std::max(0.0f, hit.fraction * look - settings_.skin);
  if (reach < 1e-3f) return false;
  const glm::vec3 probe = raised + dir * reach;
  const float drop = rise + settings_.skin;
  if (!sweep(probe, -kUp * drop, hit)) return false;
  const float landY = probe.y - std::max(0.0f, hit.fraction * drop - settings_.skin);
  glm::vec3 n;
  if (!floorAt(hit, landY, n) || landY < c.y - 1e-3f || landY > c.y + settings_.stepHeight + settings_.skin)
    return false;
  const float travel = std::min(aheadLength, reach);
  c = glm::vec3(c.x, landY, c.z) + dir * travel;
  grounded_ = true;
  floorNormal_ = n;
  motion = ahead - dir * travel;
  return true;
}

void CharacterBody::probeFloor(glm::vec3& c, float reach) {
  SweepHitInfo hit;
  if (!sweep(c, -kUp * reach, hit)) return;
  const glm::vec3 landed = c - kUp * std::max(0.0f, hit.fraction * reach - settings_.skin);
  glm::vec3 n;
  if (!floorAt(hit, landed.y, n)) return;
  c = landed;
  grounded_ = true;
  floorNormal_ = n;
}

glm::vec3 CharacterBody::moveAndSlide(const glm::vec3& velocity, float dt) {
  const glm::vec3 motionCheck = velocity * dt;
  if (!(dt >= 0.0f) || !std::isfinite(motionCheck.x) || !std::isfinite(motionCheck.y) || !std::isfinite(motionCheck.z))
    return glm::vec3(0.0f);  // a broken velocity must not carry the body to nowhere
  const bool wasGrounded = grounded_;
  grounded_ = wall_ = false;
  contacts_.clear();
  glm::vec3 c = center();
  // Moves keep a skin from scenery, so only things that move can have come inside since the last one.
  QueryFilter recover = filter_;
  recover.mobileOnly = !recoverAll_;
  recoverAll_ = false;
  c += world_.depenetrateCapsule(c, settings_.radius, settings_.height, recover);
  const glm::vec3 start = c;

  glm::vec3 v = velocity;
  glm::vec3 motion = velocity * dt;
  bool stepped = false;
  for (int slide = 0; slide < settings_.maxSlides; ++slide) {
    const float length = glm::length(motion);
    if (length < 1e-6f) break;
    SweepHitInfo hit;
    if (!sweep(c, motion, hit)) {
      c += motion;
      break;
    }
    const float travel = std::max(0.0f, hit.fraction * length - settings_.skin);
    c += motion * (travel / length);
    motion -= motion * (travel / length);
    contacts_.push_back(hit);
    glm::vec3 n = hit.normal;
    glm::vec3 floor;
    // Coming down onto an edge is standing on it; walking into one is a step to climb or a wall.
    const bool falling = motion.y < 0.0f && -motion.y >= glm::length(horizontal(motion));
    if (isFloor(n) ? floorAt(hit, c.y, floor) : falling && floorAt(hit, c.y, floor)) {
      n = floor;
      grounded_ = true;
      floorNormal_ = n;
      // Walk along the floor: keep the horizontal motion, lifted onto the slope; gravity stops here.
      const glm::vec3 h = horizontal(motion);
      motion = h - kUp * (glm::dot(h, n) / n.y);
      if (v.y < 0.0f) v.y = 0.0f;
      continue;
    }
    if (!(n.y <= -cosFloor_)) {  // not the ceiling: a wall, or a step to climb
      wall_ = true;
      const float feetY = c.y - settings_.height * 0.5f;  // the capsule's lowest point
      if (!stepped && (wasGrounded || grounded_) && hit.point.y - feetY <= settings_.stepHeight + settings_.skin &&
          tryStep(c, motion)) {
        stepped = true;
        continue;
      }
      // A walker treats a steep slope as an upright wall, so sliding along it never climbs it.
      const glm::vec3 flat = horizontal(n);
      if ((wasGrounded || grounded_) && glm::dot(flat, flat) > 1e-6f) n = glm::normalize(flat);
    }
    motion -= n * glm::dot(motion, n);
    if (glm::dot(v, n) < 0.0f) v -= n * glm::dot(v, n);
  }
  // Stay on the floor: a short look down finds it when resting, a step's depth when walking down stairs.
  if (!grounded_ && v.y <= 0.0f) probeFloor(c, wasGrounded ? settings_.stepHeight : settings_.skin * 3.0f);
  if (grounded_ && v.y < 0.0f) v.y = 0.0f;
  // Held fast although asked to move: look at everything next time, in case it is wedged in scenery.
  const glm::vec3 asked = horizontal(velocity * dt), moved = horizontal(c - start);
  if (glm::dot(asked, asked) > 1e-8f && glm::dot(moved, moved) < 1e-12f) recoverAll_ = true;
  place(c - glm::vec3(0.0f, settings_.centerHeight, 0.0f));
  return v;
}

}  // namespace pd
