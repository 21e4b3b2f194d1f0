/*
 * Draws a blast from child meshes that are created once and reused each time the effect is
 * enabled. onEnabled() hides them and rewinds the clock; the first onFrame() then calls settle(),
 * which finds the ground, picks launch speeds and shows most pieces. From then on each frame works
 * out the flash, fire, smoke and scorch from the age alone, while sparks and debris are moved step
 * by step through fling().
 */
#include "kits/character/BlastEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "kits/character/FPSLook.h"
#include "kits/character/KitLayers.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(BlastEffect) {
  r.PD_FIELD(BlastEffect, size).PD_FIELD(BlastEffect, shakeReach).PD_FIELD(BlastEffect, scorchTime);
}

namespace {

constexpr float kGravity = 9.81f;
constexpr float kFlashTime = 0.12f;
constexpr float kFireTime = 0.75f;
constexpr float kSmokeTime = 2.8f;
constexpr float kSparkTime = 0.8f;

// Blasts so far, turning each one's pattern by the golden angle.
int gBlasts = 0;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// A cubic ease: fast at first, slow at the end. Halfway through the time, u = 0.5 already gives
// 0.875.
float easeOut(float u) { return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u); }

// Fire cools from white-hot yellow through orange to a dull red.
glm::vec3 fireColour(float u) {
  const glm::vec3 hot(1.0f, 0.95f, 0.62f), orange(1.0f, 0.52f, 0.12f), ember(0.55f, 0.14f, 0.05f);
  // Both halves meet at orange when u is 0.4, so the colour doesn't jump. At u = 0.7 it is midway
  // between orange and ember.
  return u < 0.4f ? glm::mix(hot, orange, u / 0.4f) : glm::mix(orange, ember, (u - 0.4f) / 0.6f);
}

void show(MeshRenderer* m, bool on) {
  if (m && m->object().activeSelf() != on) m->object().setActive(on);
}

}  // namespace

MeshRenderer* BlastEffect::piece(const char* name, const char* shape, glm::vec3 meshSize, glm::vec4 color, bool glow) {
  SceneObject& o = object().world().create(name, &object());
  auto& m = o.addComponent<MeshRenderer>();
  m.shape = shape;
  m.size = meshSize;
  m.color = color;
  m.glow = glow;
  o.setActive(false);
  return &m;
}

void BlastEffect::onCreated() {
  // Unit meshes, sized each frame by their object's scale.
  flash_ = piece("Flash", "sphere", glm::vec3(1), {1.0f, 0.97f, 0.85f, 0.9f}, true);
  for (auto& f : fireballs_) f = piece("Fire", "sphere", glm::vec3(1), {1, 0.9f, 0.5f, 1}, true);
  for (auto& p : puffs_) p = piece("Smoke", "sphere", glm::vec3(1), {0.3f, 0.28f, 0.26f, 0.7f}, false);
  for (auto& s : sparks_) s.mesh = piece("Spark", "box", {0.06f, 0.06f, 0.06f}, {1.0f, 0.78f, 0.3f, 1}, true);
  for (auto& d : debris_) d.mesh = piece("Debris", "box", {0.16f, 0.09f, 0.13f}, {0.16f, 0.13f, 0.1f, 1}, false);
  scorch_ = piece("Scorch", "cylinder", glm::vec3(1), {0.06f, 0.05f, 0.04f, 0.8f}, false);
}

void BlastEffect::onEnabled() {
  // Resetting these two is what lets a pooled effect play again, since onCreated() doesn't set
  // them.
  age_ = 0;
  settled_ = false;
  // Nothing shows until the first frame at the blast's place (a pool places the effect after showing it).
  for (MeshRenderer* m : {flash_, scorch_}) show(m, false);
  for (MeshRenderer* m : fireballs_) show(m, false);
  for (MeshRenderer* m : puffs_) show(m, false);
  for (auto& s : sparks_) show(s.mesh, false);
  for (auto& d : debris_) show(d.mesh, false);
}

void BlastEffect::settle() {
  settled_ = true;
  turn_ = float(gBlasts++) * 2.3999632f;
  const glm::vec3 at = object().position();
  // The scorch and the debris lie on what is under the blast (the thing that blew up is gone by now).
  RaycastHit hit;
  // The ray starts 0.3 m above the blast and is 4 m long, so it finds ground down to 3.7 m below.
  // The height is kept relative to the blast: at y = 1 over ground at 0.2, ground_ is -0.8. With
  // no hit, the pieces land 0.1 m below the blast.
  ground_ = Physics::Raycast(at + glm::vec3(0, 0.3f, 0), {0, -1, 0}, 4.0f, hit, KitLayers::kGeometryMask)
                ? hit.point.y - at.y
                : -0.1f;
  const float r = size;
  for (int i = 0; i < kSparks; ++i) {
    // Sparks leave about 60 degrees apart, with a sine of the index to break the even spacing. The
    // same index gives the same offset in each blast; only turn_ differs.
    const float a = turn_ + float(i) * 6.2831853f / float(kSparks) + 0.4f * std::sin(float(i) * 2.7f);
    // The climb angle stays between 0.45 and 0.8 radians, and the speeds cycle through 7, 8.2 and
    // 9.4 m/s.
    const float up = 0.45f + 0.35f * std::fmod(float(i) * 0.618f, 1.0f), speed = 7.0f + 1.2f * float(i % 3);
    sparks_[size_t(i)].velocity = speed * glm::vec3(std::cos(a) * std::cos(up), std::sin(up), std::sin(a) * std::cos(up));
    sparks_[size_t(i)].landed = false;
  }
  for (int i = 0; i < kDebris; ++i) {
    const float a = turn_ + 0.8f + float(i) * 6.2831853f / float(kDebris);
    // Debris goes up more steeply than the sparks (0.9 or 1.05 radians) and slower, from 4.5 to
    // 6.9 m/s.
    const float up = 0.9f + 0.15f * float(i % 2), speed = 4.5f + 0.8f * float(i);
    debris_[size_t(i)].velocity = speed * glm::vec3(std::cos(a) * std::cos(up), std::sin(up), std::sin(a) * std::cos(up));
    debris_[size_t(i)].spin = glm::vec3(7.0f + float(i), 5.0f - float(i), 3.0f);
    debris_[size_t(i)].landed = false;
  }
  for (auto& s : sparks_) {
    s.mesh->object().setLocalPosition({0, 0.2f * r, 0});
    show(s.mesh, true);
  }
  for (auto& d : debris_) {
    d.mesh->object().setLocalPosition({0, 0.2f * r, 0});
    // A reused piece still has the tumbled rotation from its last flight.
    d.mesh->object().setLocalRotation(glm::quat(1, 0, 0, 0));
    show(d.mesh, true);
  }
  scorch_->object().setLocalPosition({0, ground_ + 0.03f, 0});
  scorch_->object().setLocalScale({1.9f * r, 0.02f, 1.9f * r});
  show(scorch_, true);
  show(flash_, true);
  for (MeshRenderer* f : fireballs_) show(f, true);

  // A player near the blast feels it.
  if (FPSLook* look = object().world().findComponent<FPSLook>())
    look->shake(1.0f - glm::length(look->object().position() - at) / std::max(1.0f, shakeReach));
}

// Moves one piece by a frame in the effect's own space, where ground_ is measured too. Gravity
// changes the velocity before the position is stepped. A piece that reaches 0.04 m above the
// ground is held there and marked landed, after which further calls leave it alone.
void BlastEffect::fling(Flung& f, float dt) {
  if (f.landed || !f.mesh->object().activeSelf()) return;
  SceneObject& o = f.mesh->object();
  f.velocity.y -= kGravity * dt;
  glm::vec3 p = o.localPosition() + f.velocity * dt;
  if (p.y <= ground_ + 0.04f) {
    p.y = ground_ + 0.04f;
    f.landed = true;
  }
  o.setLocalPosition(p);
  // Sparks keep a zero spin and skip this; only debris tumbles.
  if (glm::length(f.spin) > 0) o.setLocalRotation(glm::quat(f.spin * dt) * o.localRotation());
}

void BlastEffect::onFrame() {
  if (!settled_) settle();
  const float dt = Time::deltaTime();
  age_ += dt;
  const float t = age_, r = size;

  // The flash: a white ball as big as the blast, gone in a few frames.
  if (flash_->object().activeSelf()) {
    const float u = t / kFlashTime;
    if (u >= 1) {
      show(flash_, false);
    } else {
      flash_->object().setLocalPosition({0, 0.4f * r, 0});
      flash_->object().setLocalScale(glm::vec3(2.6f * r * (0.7f + 0.3f * u)));
      flash_->color.a = 0.9f * (1.0f - u);
    }
  }

  // The fireball: three lobes that swell fast, then cool and fade.
  const float fire = t / kFireTime;
  for (int i = 0; i < kFireballs; ++i) {
    MeshRenderer* f = fireballs_[size_t(i)];
    if (!f->object().activeSelf()) continue;
    if (fire >= 1) {
      show(f, false);
      continue;
    }
    // Growth ends at 0.35 s, under half of the fire's 0.75 s, so the rest of its life is rising,
    // cooling and fading.
    const float grow = easeOut(clamp01(t / 0.35f));
    const float a = turn_ + float(i) * 2.0944f;
    // Lobe 0 stays on the axis as the large middle one. Lobes 1 and 2 sit off to the sides, 120
    // degrees apart around it.
    const float out = i == 0 ? 0.0f : 0.38f * r;
    f->object().setLocalPosition({out * std::cos(a), (i == 0 ? 0.45f : 0.3f) * r + 0.5f * r * fire, out * std::sin(a)});
    // The scale is twice the blast size because size is a radius: at 1.6 the middle lobe grows to
    // 3.2 m across.
    f->object().setLocalScale(glm::vec3(2.0f * r * (i == 0 ? 1.0f : 0.72f) * (0.3f + 0.7f * grow)));
    // Later lobes run 0.1 further along the colour ramp, so they look cooler. All stay opaque
    // until fire reaches 0.35 (about 0.26 s), then fade to nothing at 1.
    f->color = glm::vec4(fireColour(clamp01(fire * 1.15f + 0.1f * float(i))), 1.0f - clamp01((fire - 0.35f) / 0.65f));
  }

  // Smoke: dark puffs that follow the fire up, spread, pale and thin out.
  for (int i = 0; i < kPuffs; ++i) {
    MeshRenderer* p = puffs_[size_t(i)];
    // Seconds since this puff began. The puffs start 0.06 s apart, from 0.12 s to 0.36 s, so the
    // last is gone by 3.16 s.
    const float s = t - 0.12f - 0.06f * float(i);
    show(p, s >= 0 && s < kSmokeTime);
    if (s < 0 || s >= kSmokeTime) continue;
    const float a = turn_ + 0.6f + float(i) * 1.2566f;
    // The exponential part is a quick climb that levels off at 2.2 times the size; the linear part
    // keeps the puff drifting up at 0.3 m/s.
    const float rise = 2.2f * r * (1.0f - std::exp(-s * 1.4f)) + 0.3f * s, spread = 0.35f * r + 0.25f * s;
    p->object().setLocalPosition({spread * std::cos(a), 0.35f * r + rise + 0.2f * r * float(i % 2), spread * std::sin(a)});
    p->object().setLocalScale(glm::vec3(r * (0.8f + 0.9f * (1.0f - std::exp(-s * 1.6f))) * (1.0f - 0.08f * float(i))));
    // This drives both paling and fading. The square root pales the smoke early, while 1 - u * u
    // holds its opacity until late: at u = 0.5 the alpha is 0.68 * 0.75 = 0.51.
    const float u = s / kSmokeTime;
    p->color = glm::vec4(glm::mix(glm::vec3(0.26f, 0.24f, 0.22f), glm::vec3(0.62f, 0.6f, 0.57f), std::sqrt(u)),
                         0.68f * clamp01(s / 0.15f) * (1.0f - u * u));
  }

  // Sparks burn out in flight; debris lands and lies there with the scorch.
  for (auto& s : sparks_) {
    fling(s, dt);
    if (t >= kSparkTime || s.landed) show(s.mesh, false);
  }
  for (auto& d : debris_) fling(d, dt);
  // Stays 1 until two seconds before scorchTime, then falls to 0. With 9 seconds the fade runs
  // from 7 to 9, and at 8 it is 0.5.
  const float lying = 1.0f - clamp01((t - (scorchTime - 2.0f)) / 2.0f);
  if (lying <= 0) {
    show(scorch_, false);
    for (auto& d : debris_) show(d.mesh, false);
  } else {
    // The last factor brings the scorch in over the first 0.1 s, so it doesn't pop into view.
    scorch_->color.a = 0.8f * lying * clamp01(t / 0.1f);
    for (auto& d : debris_) d.mesh->color.a = lying;
  }
}

}  // namespace pd
