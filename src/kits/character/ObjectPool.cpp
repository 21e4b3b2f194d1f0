#include "kits/character/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "kits/character/PooledEffect.h"

namespace pd {

PD_REGISTER(ObjectPool) {
  r.PD_FIELD(ObjectPool, impactTemplate)
      .PD_FIELD(ObjectPool, markTemplate)
      .PD_FIELD(ObjectPool, perTemplate);
}

namespace {
Ref<ObjectPool>& live() {
  static Ref<ObjectPool> pool;
  return pool;
}
}  // namespace

ObjectPool* ObjectPool::instance() {
  if (ObjectPool* p = live().get()) return p;
  // A pool created while the last scene's was still going away registers on first use.
  // Looked for at most once a frame, so a scene without one costs nothing per call.
  static uint64_t searched = ~uint64_t(0);
  if (!Engine::exists() || searched == Time::frameCount()) return nullptr;
  searched = Time::frameCount();
  ObjectPool* found = Engine::current().world().findComponent<ObjectPool>();
  live() = Ref<ObjectPool>(found);
  return found;
}

void ObjectPool::onCreated() {
  if (!live()) live() = Ref<ObjectPool>(this);
}

void ObjectPool::onDestroyed() {
  if (live().get() == this) live() = Ref<ObjectPool>{};
}

SceneObject* ObjectPool::spawn(const SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                               SceneObject* parent) {
  const HandleId id = source.handleId();
  Ring& ring = rings_[(uint64_t(id.generation) << 32) | id.index];
  SceneObject* o = nullptr;
  const size_t cap = size_t(std::max(1, perTemplate));
  if (ring.items.size() < cap) {
    o = &object().world().instantiate(source, &object(), position, rotation);
    ring.items.emplace_back(o);
  } else {
    Ref<SceneObject>& slot = ring.items[ring.next];
    ring.next = (ring.next + 1) % cap;
    o = slot.get();
    if (!o || o->destroying()) {  // went down with the object it was stuck to
      o = &object().world().instantiate(source, &object(), position, rotation);
      slot = Ref<SceneObject>(o);
    }
    // Hidden first, so showing it again restarts its effect.
    o->setActive(false);
    o->setParent(&object(), false);
    o->setPosition(position);
    o->setRotation(rotation);
  }
  if (parent) o->setParent(parent, true);
  o->setActive(true);
  return o;
}

int ObjectPool::reclaimFrom(SceneObject& holder) {
  int n = 0;
  for (PooledEffect* e : holder.getComponentsInChildren<PooledEffect>(true))
    if (e->decal && &e->object() != &holder) {
      release(e->object());
      ++n;
    }
  return n;
}

void ObjectPool::release(SceneObject& pooled) {
  pooled.setActive(false);
  if (pooled.parent() != &object()) pooled.setParent(&object(), false);
}

}  // namespace pd
