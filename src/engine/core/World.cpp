/*
 * Owns the scene objects and moves their components through created, enabled, started, disabled
 * and destroyed. Changes to the tree or to flags end in refreshActivation() or refreshComponent(),
 * which compare what should be live with what is and call goLive() or goDormant(). Destruction has
 * two steps: destroy() marks and disables at once, and flushDestroyed() later runs the last hooks
 * and frees. Hooks can change the tree, so lists walked while they run are snapshots of handles or
 * are read by index. The frame walks skip unstarted components, so runStarts() has to come before
 * them.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/PathStep.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>

namespace pd {

World::World(Scheduler& scheduler) : scheduler_(scheduler) {}
// Clearing stops routines and calls through scheduler_, so the scheduler must outlive the world.
World::~World() { clear(); }

SceneObject& World::create(std::string name, SceneObject* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *owned;
  o.worldIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  if (batch_ > 0) {
    o.pendingBatch_ = true;
    batched_.push_back(Ref<SceneObject>(o));
  } else {
    refreshActivation(o);
  }
  return o;
}

void World::endBatch() {
  assert(batch_ > 0);
  if (--batch_ > 0) return;
  std::vector<Ref<SceneObject>> list;
  list.swap(batched_);
  std::unordered_set<SceneObject*> inBatch;
  for (auto& r : list)
    if (auto* o = r.get()) inBatch.insert(o);
  // All flags drop before the first refresh, because a still pending object would be computed as
  // inactive.
  for (auto* o : inBatch) o->pendingBatch_ = false;
  for (auto& r : list) {
    SceneObject* o = r.get();
    // Only the tops of new subtrees are refreshed. With A, A/B and A/B/C in the batch, A's walk
    // covers the other two.
    if (o && (!o->parent_ || !inBatch.count(o->parent_))) refreshActivation(*o);
  }
}

void World::collect(SceneObject& o, std::vector<SceneObject*>& out) const {
  out.push_back(&o);
  for (auto* c : o.children_) collect(*c, out);
}

void World::refreshActivation(SceneObject& root) {
  if (root.pendingBatch_) return;
  std::vector<SceneObject*> subtree;
  collect(root, subtree);
  // collect() lists parents before children, so the parent's flag read here is already up to date.
  // All flags in the subtree are settled before the first hook runs.
  for (auto* o : subtree) {
    bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    o->activeInHierarchy_ = parentActive && o->activeSelf_ && !o->pendingBatch_;
  }
  // Hooks may change the tree: walk a snapshot of handles and re-check each one.
  std::vector<Ref<Component>> comps;
  for (auto* o : subtree)
    for (auto& c : o->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (auto* c = r.get()) refreshComponent(*c);
}

// Does nothing when live_ already matches, so repeated calls fire no extra hooks.
void World::refreshComponent(Component& c) {
  SceneObject& o = *c.object_;
  if (o.pendingBatch_) return;
  bool want = o.activeInHierarchy_ && c.enabled_ && !c.destroying_ && !o.destroying_;
  if (want && !c.live_) goLive(c);
  else if (!want && c.live_) goDormant(c);
}

void World::goLive(Component& c) {
  Ref<Component> self(c);
  if (!c.created_) {
    c.created_ = true;
    c.onCreated();
    // onCreated() may have freed, disabled or started destroying the component, so its state is
    // tested afresh. created_ stays set, and a later activation skips onCreated().
    if (!self) return;
    SceneObject& o = *c.object_;
    if (!(o.activeInHierarchy_ && c.enabled_ && !c.destroying_ && !o.destroying_)) return;
  }
  if (c.live_) return;  // went live inside onCreated
  c.live_ = true;
  c.frameSlot_ = int32_t(frameList_.size());
  frameList_.push_back(&c);
  ++frameCount_;
  if (!c.started_) pendingStarts_.push_back(self);
  c.onEnabled();
}

// Leaves a null in frameList_ instead of erasing, since a walk may be under way and indices must
// not shift. Disabling only the component, with its object still active, keeps its routines
// running.
void World::goDormant(Component& c) {
  c.live_ = false;
  if (c.frameSlot_ >= 0) {
    frameList_[size_t(c.frameSlot_)] = nullptr;
    c.frameSlot_ = -1;
    --frameCount_;
  }
  // Routines belong to an object that is live; hiding the object ends them. Delayed calls stay.
  if (!c.object_->activeInHierarchy_ || c.destroying_ || c.object_->destroying_) scheduler_.stopAll(c.handleId());
  c.onDisabled();
}

void World::componentAttached(Component& c) {
  if (!c.object_->pendingBatch_) refreshComponent(c);
}

// Expects parent_ to hold the new parent already; of the tree's lists, only roots_ is updated
// here.
void World::reparented(SceneObject& o, SceneObject* oldParent) {
  if (!oldParent && o.parent_) removeRoot(&o);
  if (oldParent && !o.parent_) roots_.push_back(&o);
  refreshActivation(o);
}

void World::removeRoot(SceneObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

void World::runStarts() {
  // Starts may enable further components; bounded so a pathological chain cannot hang the frame.
  for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
    std::vector<Ref<Component>> list;
    list.swap(pendingStarts_);
    for (auto& r : list) {
      Component* c = r.get();
      // A component disabled before its start is dropped here; goLive() queues it again because
      // started_ is still false. One queued twice starts once.
      if (c && c->live_ && !c->started_) {
        c->started_ = true;
        c->onStart();
      }
    }
  }
}

void World::dispatchFrame() {
  ++walking_;
  // The length is fixed first, so components that go live during the walk wait for a later one.
  const size_t n = frameList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->started_) c->onFrame();
  }
  --walking_;
}

void World::dispatchLateFrame() {
  ++walking_;
  const size_t n = frameList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->started_) c->onLateFrame();
  }
  --walking_;
  // Compact the list now that nobody walks it.
  if (frameList_.size() > frameCount_) {
    // Closes the gaps in order: A, null, C becomes A, C, and C's slot changes from 2 to 1.
    size_t w = 0;
    for (size_t i = 0; i < frameList_.size(); ++i)
      if (Component* c = frameList_[i]) {
        c->frameSlot_ = int32_t(w);
        frameList_[w++] = c;
      }
    frameList_.resize(w);
  }
}

void World::destroy(Object* target) {
  if (!target) return;
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    if (o->destroying_) return;
    std::vector<SceneObject*> subtree;
    collect(*o, subtree);
    for (auto* s : subtree) s->destroying_ = true;
    pendingDestroy_.emplace_back(o);
    refreshActivation(*o);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (c->destroying_) return;
    c->destroying_ = true;
    pendingDestroy_.emplace_back(c);
    refreshComponent(*c);
  }
}

void World::destroy(Object* target, float delay) {
  if (!target) return;
  if (delay <= 0) return destroy(target);
  Ref<Object> ref(target);
  scheduler_.after(delay, target->handleId(), [this, ref] { destroy(ref.get()); });
}

void World::flushDestroyed() {
  // Hooks may queue more destruction, which the next round takes; what remains after 64 rounds
  // waits for the next call.
  for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
    std::vector<Ref<Object>> list;
    list.swap(pendingDestroy_);
    for (auto& r : list) {
      Object* t = r.get();
      if (auto* o = dynamic_cast<SceneObject*>(t)) destroyNow(*o);
      else if (auto* c = dynamic_cast<Component*>(t)) destroyComponentNow(*c);
    }
  }
}

void World::destroyComponentNow(Component& c) {
  Ref<Component> self(c);
  if (c.live_) goDormant(c);
  if (c.created_ && self) c.onDestroyed();
  if (!self) return;
  // Done after the hooks, so work they started for this component is dropped as well.
  scheduler_.stopAll(c.handleId());
  scheduler_.cancelInvoke(c.handleId(), {});
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::destroyNow(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  collect(root, subtree);
  // Children attached since destroy() was called get marked here.
  for (auto* s : subtree) s->destroying_ = true;
  std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
  std::vector<Ref<Component>> comps;
  for (auto* s : subtree)
    for (auto& c : s->components_) comps.emplace_back(c.get());
  // Three passes: the whole subtree is disabled before the first onDestroyed(), and routines and
  // calls are dropped last, including those the hooks started.
  for (auto& r : comps)
    if (auto* c = r.get(); c && c->live_) goDormant(*c);
  for (auto& r : comps)
    if (auto* c = r.get(); c && c->created_) {
      c->onDestroyed();
    }
  for (auto& r : comps)
    if (auto* c = r.get()) {
      scheduler_.stopAll(c->handleId());
      scheduler_.cancelInvoke(c->handleId(), {});
    }
  SceneObject* top = refs.front().get();
  if (!top) return;
  if (top->parent_) {
    auto& sib = top->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), top), sib.end());
    top->parent_ = nullptr;
  } else {
    removeRoot(top);
  }
  // Children first, so no object is freed while a child still points at it.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    SceneObject* s = it->get();
    if (!s) continue;
    size_t index = s->worldIndex_;
    assert(objects_[index].get() == s);
    s->children_.clear();
    // Swap with the last and pop: removing index 1 of 5 moves the object at 4 to 1 and corrects
    // its worldIndex_. The order of objects_ is therefore not creation order.
    if (index != objects_.size() - 1) {
      std::swap(objects_[index], objects_.back());
      objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
  }
}

void World::markPersistent(SceneObject& o) {
  // unloadScene() looks at the flag on roots only, so a child is detached first.
  if (o.parent_) o.setParent(nullptr, true);
  o.persistent_ = true;
}

void World::unloadScene() {
  flushDestroyed();
  // destroy() runs onDisabled() hooks that can change roots_, so the doomed are gathered first.
  std::vector<Ref<SceneObject>> doomed;
  for (auto* r : roots_)
    if (!r->persistent_) doomed.emplace_back(r);
  for (auto& r : doomed) destroy(r.get());
  flushDestroyed();
}

void World::clear() {
  flushDestroyed();
  std::vector<Ref<SceneObject>> doomed(roots_.begin(), roots_.end());
  for (auto& r : doomed) destroy(r.get());
  flushDestroyed();
  pendingStarts_.clear();
}

template <class Visit>
SceneObject* World::firstLive(Visit visit) const {
  // Pushed in reverse so the first sibling is popped first: roots A, B with C, D under A are
  // visited as A, C, D, B.
  std::vector<const SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->destroying_) continue;
    if (visit(*o)) return const_cast<SceneObject*>(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

SceneObject* World::findByName(std::string_view name) const {
  return firstLive([&](const SceneObject& o) { return o.name_ == name; });
}

SceneObject* World::findPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  std::string_view below = path;
  const std::string_view head = takePathStep(below);
  for (auto* r : roots_) {
    if (r->destroying_ || r->name_ != head) continue;
    if (auto* found = r->find(below)) return found;
  }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  return firstLive([&](const SceneObject& o) { return o.tag_ == tag; });
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  firstLive([&](const SceneObject& o) {
    if (o.tag_ == tag) out.push_back(const_cast<SceneObject*>(&o));
    return false;
  });
  return out;
}

Component* World::findComponentOfType(const TypeInfo& type) const {
  Component* found = nullptr;
  firstLive([&](const SceneObject& o) {
    // enabled_ is not tested, so a disabled component on an active object can be returned.
    for (auto& c : o.components_)
      if (!c->destroying_ && type.isInstance(*c)) {
        found = c.get();
        return true;
      }
    return false;
  });
  return found;
}

// Expects an open batch, or hooks would run on half copied objects. The map gathers old and new
// handles of objects and components for the remapping in instantiate().
SceneObject& World::copyTree(const SceneObject& src, SceneObject* parent, std::vector<std::pair<HandleId, HandleId>>& map) {
  SceneObject& o = create(src.name_, parent);
  map.emplace_back(src.handleId(), o.handleId());
  o.tag_ = src.tag_;
  o.layer_ = src.layer_;
  o.activeSelf_ = src.activeSelf_;
  o.localPosition_ = src.localPosition_;
  o.localRotation_ = src.localRotation_;
  o.localScale_ = src.localScale_;
  o.markDirty();
  for (auto& c : src.components_) {
    if (c->destroying_) continue;
    auto copy = c->type().clone(*c);
    copy->enabled_ = c->enabled_;
    Component& added = o.attach(std::move(copy));
    map.emplace_back(c->handleId(), added.handleId());
  }
  for (auto* ch : src.children_)
    if (!ch->destroying_) copyTree(*ch, &o, map);
  return o;
}

SceneObject& World::instantiate(const SceneObject& source, SceneObject* parent) {
  return instantiate(source, parent, source.position(), source.rotation());
}

SceneObject& World::instantiate(const SceneObject& source, SceneObject* parent, const glm::vec3& position,
                                const glm::quat& rotation) {
  // The batch holds hooks back until the pose is set and references are remapped.
  beginBatch();
  std::vector<std::pair<HandleId, HandleId>> map;
  SceneObject& root = copyTree(source, parent, map);
  root.setPosition(position);
  root.setRotation(rotation);
  std::unordered_map<uint64_t, HandleId> lookup;
  auto key = [](HandleId h) { return (uint64_t(h.index) << 32) | h.generation; };
  for (auto& [from, to] : map) lookup[key(from)] = to;
  // A handle outside the copied tree is not in the map and stays as it is, so such a reference
  // keeps its original target.
  RemapFn remap = [&](HandleId h) {
    auto it = lookup.find(key(h));
    return it == lookup.end() ? h : it->second;
  };
  // A second pass, because a field may refer to an object copied after its own.
  std::vector<SceneObject*> subtree;
  collect(root, subtree);
  for (auto* o : subtree)
    for (auto& c : o->components_)
      for (auto& f : c->type().fields) f.remap(*c, remap);
  endBatch();
  return root;
}

}  // namespace pd
