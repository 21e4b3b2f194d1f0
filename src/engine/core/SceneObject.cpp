/*
 * Keeps an object's place in the scene tree, its pose and its components, and delivers messages by
 * name. Local position, rotation and scale are what is stored; world values are derived through
 * the parents, and the world setters convert back to local ones. Changing a local value or the
 * parent marks the subtree dirty, and worldMatrix() rebuilds matrices on demand.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/PathStep.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace pd {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  world_->refreshActivation(*this);
}

// Stops at an object already dirty, as its descendants are dirty too: worldMatrix() cleans the
// parents before the child, so a clean object has no dirty ancestor.
void SceneObject::markDirty() {
  if (dirty_) return;
  dirty_ = true;
  for (auto* c : children_) c->markDirty();
}

void SceneObject::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  dirty_ = false;
  markDirty();
}
void SceneObject::setLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  dirty_ = false;
  markDirty();
}
void SceneObject::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  dirty_ = false;
  markDirty();
}

const glm::mat4& SceneObject::worldMatrix() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    world_matrix_ = parent_ ? parent_->worldMatrix() * local : local;
    dirty_ = false;
  }
  return world_matrix_;
}

glm::vec3 SceneObject::position() const { return glm::vec3(worldMatrix()[3]); }

// Composed from the rotations alone, root leftmost, so scale along the way does not enter the
// result.
glm::quat SceneObject::rotation() const {
  glm::quat r = localRotation_;
  for (const SceneObject* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

void SceneObject::setPosition(const glm::vec3& world) {
  if (!parent_) return setLocalPosition(world);
  // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) becomes local (2, 0, 0).
  setLocalPosition(glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1)));
}

void SceneObject::setRotation(const glm::quat& world) {
  if (!parent_) return setLocalRotation(world);
  setLocalRotation(glm::inverse(parent_->rotation()) * world);
}

void SceneObject::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // A direction within about 2.6 degrees of the worldUp axis gives no reliable sideways axis, so
  // +Z stands in. The test expects a unit worldUp.
  glm::vec3 up = std::abs(glm::dot(dir, worldUp)) > 0.999f ? glm::vec3(0, 0, 1) : worldUp;
  // Forward is +Z in this engine; quatLookAt looks down -Z, so look away from the target.
  setRotation(glm::quatLookAt(-dir, up));
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  // Moving under itself or a descendant is refused: the cycle would keep the upward walks from
  // ending.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // Taken before parent_ changes. Only position and rotation are restored; the local scale keeps
  // its value, so the size in the world may change.
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  SceneObject* old = parent_;
  if (old) {
    auto& sib = old->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    persistent_ = false;
  }
  dirty_ = false;
  markDirty();
  if (keepWorldPose) {
    setPosition(pos);
    setRotation(rot);
  }
  world_->reparented(*this, old);
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// Empty and "." steps are skipped; ".." climbs and gives null above a root. The first matching
// child not being destroyed is taken without backtracking: with two children "Panel",
// "Panel/Button" looks only in the first.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const std::string_view head = takePathStep(path);
    if (head.empty() || head == ".") continue;
    if (head == "..") {
      at = at->parent_;
      if (!at) return nullptr;
      continue;
    }
    const SceneObject* next = nullptr;
    for (auto* c : at->children_)
      if (!c->destroying_ && c->name_ == head) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  std::string p = "/" + name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
  return p;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->componentAttached(c);
  return c;
}

bool SceneObject::deliver(const std::string& op, const Arg& arg) {
  bool any = false;
  // An operation may add or destroy components, so the loop runs over references taken beforehand;
  // those gone or being destroyed are skipped, and ones added meanwhile are not called.
  std::vector<Ref<Component>> snapshot;
  for (auto& c : components_) snapshot.emplace_back(c.get());
  for (auto& r : snapshot) {
    Component* c = r.get();
    if (!c || c->destroying_) continue;
    if (c->type().op(op)) {
      any = true;
      c->call(op, arg);
    }
  }
  return any;
}

bool SceneObject::sendMessage(const std::string& op, const Arg& arg) {
  if (deliver(op, arg)) return true;
  log::debug("message \"{}\" to {} had no receiver", op, path());
  return false;
}

bool SceneObject::sendMessageUpwards(const std::string& op, const Arg& arg) {
  bool any = false;
  for (Ref<SceneObject> o(this); o;) {
    // deliver() stands first, or a receiver found lower down would short-circuit the call for the
    // ancestors.
    any = o->deliver(op, arg) || any;
    // Read after delivery, through the reference: if a handler destroyed the object, the walk ends
    // here.
    SceneObject* p = o ? o->parent_ : nullptr;
    o = Ref<SceneObject>(p);
  }
  if (!any) log::debug("message \"{}\" upward from {} had no receiver", op, path());
  return any;
}

}  // namespace pd
