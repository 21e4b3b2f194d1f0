/*
 * Lays out the widgets, routes touches to them and draws them. layout() walks each root canvas
 * into nodes_, a flat list in drawing order: drawing reads it forwards, hit testing backwards.
 * beforeFrame() lays out before it handles touches, so they meet current rectangles; render() lays
 * out again to pick up what changed since. holds_ ties each finger to the component it went down
 * on, from one frame to the next.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace pd {

namespace {

// The right and bottom edges are excluded, so a point on the border between two adjoining widgets
// belongs to just one, and an empty rectangle contains nothing.
bool contains(const Rect2D& r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

// Null also stands for a handler that is disabled or hidden, which is how callers notice that a
// held widget can no longer receive events.
PointerHandler* pointerHandler(Component* c) {
  return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

std::vector<Canvas*> rootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::live()) {
    const SceneObject* p = c->object().parent();
    if (p && p->getComponentInParent<Canvas>()) continue;  // a canvas inside another is laid out as its child
    out.push_back(c);
  }
  // Stable, so canvases of equal order keep their relative order from Canvas::live() and do not
  // swap places.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

// What a component is to the interface, worked out once per registered type: casting every component of
// every widget each frame would cost more than the layout itself.
struct Roles {
  bool rect = false, canvas = false, group = false, graphic = false, handler = false, tint = false;
};
const Roles& rolesOf(Component& c) {
  // The answer from the first component of a type serves for all later ones, so each class that
  // differs in these bases needs its own registered type.
  static std::unordered_map<const TypeInfo*, Roles> cache;
  auto [it, fresh] = cache.try_emplace(&c.type());
  if (fresh)
    it->second = Roles{dynamic_cast<UiRect*>(&c) != nullptr,      dynamic_cast<Canvas*>(&c) != nullptr,
                       dynamic_cast<PanelGroup*>(&c) != nullptr,  dynamic_cast<Graphic*>(&c) != nullptr,
                       dynamic_cast<PointerHandler*>(&c) != nullptr, dynamic_cast<GraphicTint*>(&c) != nullptr};
  return it->second;
}

}  // namespace

UiSystem::UiSystem() : list_(Font::loadDefault()) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::find() { return Engine::exists() ? Engine::current().system<UiSystem>() : nullptr; }

const std::shared_ptr<Font>& UiSystem::font() const { return list_.font(); }

void UiSystem::layout() {
  nodes_.clear();
  index_.clear();
  // Clearing a vector keeps its capacity, so earlier layouts give the estimate for this one.
  index_.reserve(nodes_.capacity());
  const glm::vec2 screen = Input::screenSize();
  const std::vector<Canvas*> roots = rootCanvases();
  // A strip across the top (the ad banner) pushes the canvases drawn under it down; those drawn over it
  // (a full-screen ad) keep the whole screen.
  float strip = 0;
  int stripOrder = 0;
  for (const Canvas* c : roots)
    if (c->reservesTop > strip) {
      // Held to half the screen: on a screen 800 high, a request for 600 gives a strip of 400.
      strip = std::min(c->reservesTop, screen.y * 0.5f);
      stripOrder = c->sortOrder;
    }
  for (Canvas* canvas : roots) {
    const float scale = canvas->scaleFor(screen);
    const glm::vec2 size = screen / scale;
    // The strip is in screen pixels and the layout in canvas units: 100 pixels at scale 2 move the
    // canvas down by 50. A canvas that reserves space itself is not moved.
    const float top = canvas->reservesTop <= 0 && canvas->sortOrder < stripOrder ? strip / scale : 0.0f;
    walk(canvas->object(), Rect2D{0, top, size.x, size.y - top}, scale, 1.0f, true, true);
  }
}

void UiSystem::walk(SceneObject& o, const Rect2D& parent, float scale, float alpha, bool interactable, bool blocks) {
  // The whole subtree is left out, so nodeOf() returns null for everything in it.
  if (!o.activeInHierarchy() || o.destroying()) return;
  // One pass over the components: the rect, groups (usually none or one), touch targets.
  UiRect* ui = nullptr;
  bool isCanvas = false;
  PanelGroup* groups[4];
  int groupCount = 0;
  bool target = false;
  for (auto& c : o.components()) {
    Component* comp = c.get();
    const Roles& roles = rolesOf(*comp);
    if (roles.rect) {
      if (!ui) ui = static_cast<UiRect*>(comp);
    } else if (roles.canvas) {
      isCanvas = true;
    } else if (roles.group) {
      if (comp->enabled() && groupCount < 4) groups[groupCount++] = static_cast<PanelGroup*>(comp);
    } else if (comp->isActiveAndEnabled()) {
      if (roles.graphic && static_cast<Graphic*>(comp)->raycastTarget) target = true;
      if (roles.handler) target = true;
    }
  }
  Rect2D rect = parent;
  // A canvas takes the rectangle it is given even if it has a UiRect, and a disabled UiRect leaves
  // the object filling its parent.
  if (ui && ui->enabled() && !isCanvas) rect = ui->layoutIn(parent);
  const Rect2D screenRect{rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale};
  if (ui) ui->setLaidOut(screenRect);

  // The reset runs before any group is combined, so all the groups collected here count whatever
  // their order on the object.
  for (int i = 0; i < groupCount; ++i)
    if (groups[i]->ignoreParentGroups) {
      alpha = 1.0f;
      interactable = blocks = true;
    }
  for (int i = 0; i < groupCount; ++i) {
    alpha *= std::clamp(groups[i]->alpha, 0.0f, 1.0f);
    interactable = interactable && groups[i]->interactable;
    blocks = blocks && groups[i]->blocksRaycasts;
    target = true;  // a group catches touches on its rectangle
  }
  // Stores a position rather than a pointer, because nodes_ may move its contents as it grows. The
  // node goes in before its children, which therefore draw over it and are hit first.
  index_[&o] = nodes_.size();
  nodes_.push_back(Node{&o, screenRect, scale, alpha, interactable, blocks, target && blocks});
  for (SceneObject* child : o.children()) walk(*child, rect, scale, alpha, interactable, blocks);
}

const UiSystem::Node* UiSystem::nodeOf(const SceneObject& object) const {
  auto it = index_.find(&object);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

SceneObject* UiSystem::hitTest(glm::vec2 p) const {
  // Later nodes are drawn on top, so the search from the end finds the topmost target.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
    if (it->target && contains(it->rect, p)) return it->object;
  return nullptr;
}

Component* UiSystem::handlerFor(SceneObject* hit) const {
  // A touch on a label or icon goes to the widget it belongs to.
  for (SceneObject* o = hit; o; o = o->parent()) {
    for (auto& c : o->components())
      if (PointerHandler* h = pointerHandler(c.get())) {
        const Node* n = nodeOf(*o);
        const bool groups = n ? n->interactable : GroupState::of(*o).interactable;
        // The first active handler ends the climb even when it refuses, so a touch on a
        // switched-off button does not reach a handler further up.
        return h->acceptsPointer() && groups ? c.get() : nullptr;
      }
  }
  return nullptr;
}

Component* UiSystem::handlerAt(glm::vec2 p) const { return handlerFor(hitTest(p)); }

Component* UiSystem::heldBy(int fingerId) const {
  auto it = holds_.find(fingerId);
  return it == holds_.end() ? nullptr : it->second.handler.get();
}

Rect2D UiSystem::rectOf(const SceneObject& o) const {
  const Node* n = nodeOf(o);
  return n ? n->rect : Rect2D{};
}

void UiSystem::beforeFrame() {
  // In a window the screen is the renderer's canvas, the space mouse and finger positions arrive in.
  if (RenderSystem* rs = RenderSystem::find(); rs && rs->drawing()) Input::setScreenSize(rs->canvasSize());
  // Needs the screen size set just above, and must come before the touches, which are tested
  // against its nodes.
  layout();
  processTouches();
}

void UiSystem::processTouches() {
  // Fingers that vanished without an end (input reset) let go of what they held.
  for (auto it = holds_.begin(); it != holds_.end();) {
    const bool present = std::any_of(Input::touches().begin(), Input::touches().end(),
                                     [&](const Touch& t) { return t.fingerId == it->first; });
    if (present) {
      ++it;
      continue;
    }
    // Copied out together with the positions, because erasing the entry destroys them.
    Ref<Component> handler = it->second.handler;
    PointerEvent e{it->first, it->second.lastPosition, it->second.pressPosition, {0, 0}, {}, 1.0f};
    it = holds_.erase(it);
    if (PointerHandler* h = pointerHandler(handler.get())) h->pointerUp(e, false);
  }

  const std::vector<Touch> touches = Input::touches();  // handlers may inject more input
  for (const Touch& t : touches) {
    auto held = holds_.find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      if (held != holds_.end()) continue;
      Component* c = handlerAt(t.position);
      if (!c) continue;
      // One finger per widget: a second finger on a held widget does nothing.
      bool taken = false;
      for (auto& [id, h] : holds_) taken = taken || h.handler.get() == c;
      if (taken) continue;
      // The last position starts at the press point, so the first drag reports its motion from
      // there: down at x 100 and moved to 130 gives 30, then on to 150 gives 20.
      holds_[t.fingerId] = Hold{Ref<Component>(c), t.position, t.position};
      const Node* n = nodeOf(c->object());
      PointerEvent e{t.fingerId, t.position, t.position, {0, 0}, rectOf(c->object()), n ? n->scale : 1.0f};
      if (PointerHandler* h = pointerHandler(c)) h->pointerDown(e);
      continue;
    }
    if (held == holds_.end()) continue;
    Hold hold = held->second;
    Component* c = hold.handler.get();
    PointerHandler* h = pointerHandler(c);
    if (!h) {
      holds_.erase(held);  // the widget went away or was hidden; it let go on its own
      continue;
    }
    const Node* n = nodeOf(c->object());
    const Rect2D rect = rectOf(c->object());
    PointerEvent e{t.fingerId, t.position, hold.pressPosition, t.position - hold.lastPosition, rect, n ? n->scale : 1.0f};
    const bool stillInteractable = h->acceptsPointer() && (n ? n->interactable : GroupState::of(c->object()).interactable);
    // A widget switched off while held is let go at once, with `inside` false, so the release does
    // not count as a click.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || !stillInteractable) {
      holds_.erase(held);
      // Judged by what would receive a touch here now: lifting over the widget's own label counts
      // as inside, lifting over another widget that covers it does not.
      const bool inside = t.phase == TouchPhase::Ended && stillInteractable && hitTest(t.position) &&
                          handlerAt(t.position) == c;
      h->pointerUp(e, inside);
    } else if (t.phase == TouchPhase::Moved) {
      held->second.lastPosition = t.position;
      h->pointerDrag(e);
    }
  }
}

// The nodes hold plain pointers to scene objects, so they have to be dropped before those objects
// go. Clearing the stale flag makes drawList() return the emptied list until the next render.
void UiSystem::sceneUnloading() {
  nodes_.clear();
  index_.clear();
  list_.clear();
  listStale_ = false;
}

void UiSystem::buildDrawList(Draw2D& out) {
  for (const Node& n : nodes_) {
    // Skips only this node: an object below it has its own opacity, which a group that ignores its
    // parents may have set back to 1.
    if (n.alpha <= 0.0f) continue;
    glm::vec4 tint{1.0f};
    bool anyGraphic = false;
    for (auto& c : n.object->components()) {
      const Roles& roles = rolesOf(*c);
      anyGraphic = anyGraphic || roles.graphic;
      // Found in a pass of its own, so it applies to graphics listed before it too; with several
      // active tints the last one wins.
      if (roles.tint && c->isActiveAndEnabled()) tint = dynamic_cast<GraphicTint*>(c.get())->tint();
    }
    if (!anyGraphic) continue;
    for (auto& c : n.object->components())
      if (rolesOf(*c).graphic && c->isActiveAndEnabled())
        static_cast<Graphic*>(c.get())->draw(out, n.rect, n.scale, n.alpha, tint);
  }
}

void UiSystem::render() {
  layout();
  RenderSystem* rs = RenderSystem::find();
  list_.clear();
  // While the renderer draws, the widgets go straight to its overlay. Otherwise the list is only
  // marked stale and gets built if drawList() is called.
  listStale_ = !(rs && rs->drawing());
  if (!listStale_) buildDrawList(rs->overlay());
}

const Draw2D& UiSystem::drawList() {
  // Built from the nodes of the latest layout and kept, so repeated calls between renders cost
  // nothing more.
  if (listStale_) {
    list_.clear();
    buildDrawList(list_);
    listStale_ = false;
  }
  return list_;
}

}  // namespace pd
