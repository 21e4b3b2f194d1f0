#include "kits/character/Impacts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/character/KitLayers.h"
#include "kits/character/KitSeams.h"
#include "kits/character/KitSound.h"
#include "kits/character/ObjectPool.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace pd {

namespace {

void push(SceneObject& o, const glm::vec3& dv) {
  if (auto* body = o.getComponentInParent<Rigidbody>(); body && !body->isKinematic) body->addVelocity(dv);
}

/// A rotation whose forward axis is `n`.
glm::quat facing(const glm::vec3& n) {
  const glm::vec3 up = std::abs(n.y) > 0.95f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(glm::normalize(n), up);
}

/// The nearest object, from `o` upwards, that carries a hit receiver.
SceneObject* receiverHolder(SceneObject* o) {
  while (o && !o->getComponent<HitReceiver>()) o = o->parent();
  return o;
}

}  // namespace

glm::vec3 Impacts::nearestPoint(const Collider& c, const glm::vec3& p) {
  const auto [lo, hi] = c.bounds();
  return glm::clamp(p, lo, hi);
}

bool Impacts::shoot(const glm::vec3& origin, const glm::vec3& direction, float range, const KitHit& hit,
                    const SceneObject* shooter, RaycastHit& out, bool* hurt) {
  const glm::vec3 dir = glm::normalize(direction);
  if (!Physics::Raycast(origin, dir, range, out, kAllLayers, shooter)) return false;
  KitHit h = hit;
  h.direction = dir;
  h.point = out.point;
  const bool damaged = strike(out, h);
  if (hurt) *hurt = damaged;
  impact(out, dir);
  return true;
}

bool Impacts::deliver(SceneObject& struck, const KitHit& hit) {
  if (!std::isfinite(hit.damage) || hit.damage <= 0) return false;
  SceneObject* holder = receiverHolder(&struck);
  if (!holder) return false;
  // Handles, not pointers: a receiver may remove its object (a prop that blows up) while others wait.
  std::vector<Ref<Component>> receivers;
  for (auto* r : holder->getComponents<HitReceiver>()) receivers.emplace_back(dynamic_cast<Component*>(r));
  bool taken = false;
  for (const Ref<Component>& c : receivers)
    if (auto* r = dynamic_cast<HitReceiver*>(c.get())) {
      r->ApplyDamage(hit);
      taken = true;
    }
  return taken;
}

bool Impacts::strike(const RaycastHit& at, const KitHit& hit) {
  SceneObject* o = at.object.get();
  if (!o) return false;
  const bool character = o->layer() == KitLayers::kCharacter;
  const bool damaged = deliver(*o, hit);
  // Characters move by their own animation, not by rounds.
  if (SceneObject* still = at.object.get(); still && !character) push(*still, hit.direction * (hit.damage * 0.05f));
  return damaged;
}

int Impacts::alertAround(const glm::vec3& point, float radius) {
  // Hit zones live on the character layer; scenery around an impact is never asked.
  // A handful of receivers at most: a flat list beats a hash set here.
  std::vector<HitReceiver*> told;
  for (const Ref<Collider>& c : Physics::OverlapSphere(point, radius, 1u << KitLayers::kCharacter)) {
    Collider* col = c.get();
    if (!col) continue;
    auto* r = col->object().getComponentInParent<HitReceiver>();
    if (!r || std::find(told.begin(), told.end(), r) != told.end()) continue;
    told.push_back(r);
    r->setAlerted();
  }
  return int(told.size());
}

void Impacts::impact(const RaycastHit& at, const glm::vec3& direction) {
  alertAround(at.point, kImpactAlertRadius);
  ObjectPool* pool = ObjectPool::instance();
  if (!pool) return;
  const glm::vec3 n = glm::length(at.normal) > 0.5f ? at.normal : -direction;
  if (SceneObject* spark = pool->impactTemplate.get()) pool->spawn(*spark, at.point + n * 0.02f, facing(n));
  // Marks only on still scenery: characters bleed sparks, not holes.
  SceneObject* struck = at.object.get();
  if (SceneObject* mark = pool->markTemplate.get(); mark && struck && struck->layer() != KitLayers::kCharacter)
    pool->spawn(*mark, at.point + n * 0.005f, facing(n), struck);
}

void Impacts::effect(const SceneObject* effectTemplate, const glm::vec3& at) {
  ObjectPool* pool = ObjectPool::instance();
  if (pool && effectTemplate) pool->spawn(*effectTemplate, at, glm::quat(1, 0, 0, 0));
}

BlastReport Impacts::detonate(const Blast& blast) {
  BlastReport report;
  report.alerted = alertAround(blast.center, kBlastAlertRadius);

  struct Reached {
    Ref<Collider> collider;
    glm::vec3 point;
    float distance;
  };
  std::vector<Reached> reached;
  for (const Ref<Collider>& c : Physics::OverlapSphere(blast.center, blast.radius)) {
    Collider* col = c.get();
    if (!col || (blast.source && (&col->object() == blast.source || col->object().isChildOf(blast.source)))) continue;
    const glm::vec3 p = nearestPoint(*col, blast.center);
    reached.push_back({c, p, glm::length(p - blast.center)});
  }
  // Nearest first, so a kit target hit through several colliders takes the strongest share once.
  std::sort(reached.begin(), reached.end(), [](const Reached& a, const Reached& b) { return a.distance < b.distance; });

  std::unordered_set<const SceneObject*> served;  // each receiving object takes its nearest share once
  for (const Reached& r : reached) {
    Collider* col = r.collider.get();
    if (!col) continue;  // removed by an earlier hit of this blast
    const auto [lo, hi] = col->bounds();
    const glm::vec3 aim = (lo + hi) * 0.5f;
    if (blast.shielded) {
      // Only scenery shields: characters never cover one another, nor a target its own other parts.
      RaycastHit wall;
      const glm::vec3 toAim = aim - blast.center;
      const float reach = glm::length(toAim);
      if (reach > 1e-3f && Physics::Raycast(blast.center, toAim / reach, reach, wall, KitLayers::kGeometryMask, blast.source) &&
          wall.collider.get() != col && !(wall.object.get() && wall.object.get() == &col->object()))
        continue;
    }
    const float factor = blast.falloff ? std::clamp(1.0f - r.distance / blast.radius, 0.0f, 1.0f) : 1.0f;
    KitHit hit;
    hit.damage = blast.damage * factor;
    hit.direction = r.distance > 1e-4f ? (r.point - blast.center) / r.distance : glm::normalize(aim - blast.center + glm::vec3(0, 1e-3f, 0));
    hit.point = r.point;
    hit.attacker = blast.attacker;
    hit.explosion = true;
    const Ref<SceneObject> struck(&col->object());
    const SceneObject* holder = receiverHolder(&col->object());
    if (holder && served.insert(holder).second && deliver(col->object(), hit)) ++report.damaged;
    if (SceneObject* o = struck.get()) push(*o, hit.direction * (blast.force * factor));
  }
  return report;
}

void Impacts::explode(const Blast& blast, const std::string& sound, const SceneObject* effectTemplate) {
  const Ref<SceneObject> source(blast.source);
  detonate(blast);
  KitSound::PlayAt(sound, blast.center);
  effect(effectTemplate, blast.center);
  if (SceneObject* o = source.get()) o->world().destroy(o);
}

}  // namespace pd
