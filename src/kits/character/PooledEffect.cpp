/*
 * Times one showing of a pooled copy: enabling restarts its age, each frame shrinks it near the
 * end, and disabling restores its scale for the next use.
 */
#include "kits/character/PooledEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "kits/character/ObjectPool.h"

#include <algorithm>

namespace pd {

PD_REGISTER(PooledEffect) {
  r.PD_FIELD(PooledEffect, lifetime).PD_FIELD(PooledEffect, fadeTime).PD_FIELD(PooledEffect, decal);
}

void PooledEffect::onCreated() { authored_ = object().localScale(); }

void PooledEffect::onEnabled() {
  age_ = 0;
  fresh_ = true;
}

void PooledEffect::onDisabled() { object().setLocalScale(authored_); }

void PooledEffect::onFrame() {
  if (fresh_) {
    // Read here rather than in onEnabled, because spawn may have changed the local scale by
    // reparenting.
    shown_ = object().localScale();
    fresh_ = false;
  }
  age_ += Time::deltaTime();
  const float left = lifetime - age_;
  if (left <= 0) {
    if (auto* pool = ObjectPool::instance()) pool->release(object());
    else object().setActive(false);
    return;
  }
  // With the defaults, 0.1 seconds left gives half size.
  if (fadeTime > 0 && left < fadeTime) object().setLocalScale(shown_ * std::max(0.05f, left / fadeTime));
}

}  // namespace pd
