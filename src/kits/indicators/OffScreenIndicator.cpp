#include "kits/indicators/OffScreenIndicator.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "kits/controls/ControlGraphic.h"
#include "kits/controls/HudCover.h"
#include "kits/indicators/IndicatorLayout.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(OffScreenIndicator) {
  r.PD_FIELD(OffScreenIndicator, edgeMargin)
      .PD_FIELD(OffScreenIndicator, arrowSize)
      .PD_FIELD(OffScreenIndicator, markOnScreen)
      .PD_FIELD(OffScreenIndicator, maximumDistance)
      .PD_FIELD(OffScreenIndicator, enemyColor)
      .PD_FIELD(OffScreenIndicator, pickupColor)
      .PD_FIELD(OffScreenIndicator, keepClear);
}

namespace {
Ref<OffScreenIndicator>& live() {
  static Ref<OffScreenIndicator> m;
  return m;
}
}  // namespace

OffScreenIndicator* OffScreenIndicator::instance() {
  if (OffScreenIndicator* m = live().get()) return m;
  // A manager created while the last scene's was still going away registers on first use.
  // Looked for at most once a frame, so a scene without one costs nothing per call.
  static uint64_t searched = ~uint64_t(0);
  if (!Engine::exists() || searched == Time::frameCount()) return nullptr;
  searched = Time::frameCount();
  OffScreenIndicator* found = Engine::current().world().findComponent<OffScreenIndicator>();
  live() = Ref<OffScreenIndicator>(found);
  return found;
}

void OffScreenIndicator::onCreated() {
  if (!live()) live() = Ref<OffScreenIndicator>(this);
}

void OffScreenIndicator::onDestroyed() {
  if (live().get() == this) live() = {};
}

bool OffScreenIndicator::AddIndicator(const SceneObject& target, int kind) {
  OffScreenIndicator* m = instance();
  if (!m) return false;
  m->add(target, kind == 1 ? IndicatorKind::Pickup : IndicatorKind::Enemy);
  return true;
}

bool OffScreenIndicator::RemoveIndicator(const SceneObject& target) {
  OffScreenIndicator* m = instance();
  return m && m->remove(target);
}

void OffScreenIndicator::add(const SceneObject& target, IndicatorKind kind) {
  for (auto& e : entries_)
    if (e.target.get() == &target) {
      e.kind = kind;
      return;
    }
  entries_.push_back({Ref<SceneObject>(&target), kind});
}

bool OffScreenIndicator::remove(const SceneObject& target) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target.get() == &target; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

size_t OffScreenIndicator::count() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.target); }));
}

bool OffScreenIndicator::has(const SceneObject& target) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target.get() == &target; });
}

void OffScreenIndicator::onLateFrame() {
  std::erase_if(entries_, [](const Entry& e) { return !e.target; });
  RenderSystem* rs = RenderSystem::find();
  Camera* cam = Camera::current();
  if (!rs || !cam || HudCover::covered()) return;
  drawInto(rs->overlay(), rs->canvasSize(), cam->view());
}

float OffScreenIndicator::unitScale(glm::vec2 screen) {
  if (!Canvas::live().empty()) return Canvas::live().front()->scaleFor(screen);
  // No interface in the scene: the reference the game's canvases use, 1280 x 720 matched half and half.
  const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
  return std::sqrt((s.x / 1280.0f) * (s.y / 720.0f));
}

std::vector<Rect2D> OffScreenIndicator::clearRects() const {
  std::vector<Rect2D> rects;
  for (const Ref<SceneObject>& c : keepClear) {
    const SceneObject* o = c.get();
    if (!o || !o->activeInHierarchy()) continue;
    if (const UiRect* r = o->getComponent<UiRect>(); r && r->screenRect().w > 0 && r->screenRect().h > 0)
      rects.push_back(r->screenRect());
  }
  return rects;
}

void OffScreenIndicator::drawInto(Draw2D& d, glm::vec2 size, const CameraView& view) const {
  // Margins and arrows are in canvas units, so they keep their share of the screen at any resolution.
  const float k = unitScale(size);
  const float arrow = arrowSize * k;
  struct Arrow {
    glm::vec2 position;
    float angle;
    glm::vec4 color;
    IndicatorKind kind;
  };
  std::vector<Arrow> arrows;
  for (const Entry& e : entries_) {
    const SceneObject* t = e.target.get();
    if (!t || !t->activeInHierarchy()) continue;
    // Aim at the middle of a standing figure rather than its feet.
    const glm::vec3 at = t->position() + glm::vec3(0, e.kind == IndicatorKind::Enemy ? 1.2f : 0.4f, 0);
    const IndicatorPlacement p = IndicatorLayout::place(view, size, at, edgeMargin * k);
    if (maximumDistance > 0 && p.distance > maximumDistance) continue;
    const glm::vec4 col = e.kind == IndicatorKind::Enemy ? enemyColor : pickupColor;
    if (p.onScreen) {
      if (!markOnScreen) continue;
      // A small down-pointing tick over the target's head.
      const glm::vec2 q = p.position - glm::vec2(0, arrow * 1.4f);
      d.triangle(q + glm::vec2(0, arrow * 0.5f), q + glm::vec2(-arrow * 0.4f, -arrow * 0.2f), q + glm::vec2(arrow * 0.4f, -arrow * 0.2f), col);
      continue;
    }
    arrows.push_back({p.position, p.angle, col, e.kind});
  }
  // Markers never hidden under a control nor under each other.
  std::vector<glm::vec2> wanted;
  for (const Arrow& a : arrows) wanted.push_back(a.position);
  const std::vector<glm::vec2> spots = IndicatorLayout::spread(wanted, arrow * 1.1f, clearRects(), size, edgeMargin * k);
  for (size_t i = 0; i < arrows.size(); ++i)
    drawEdgeMarker(d, spots[i], arrows[i].angle, arrow, arrows[i].color, arrows[i].kind);
}

void OffScreenIndicator::drawEdgeMarker(Draw2D& d, glm::vec2 spot, float angle, float size, const glm::vec4& col,
                                        IndicatorKind kind) {
  // A dark disc with a rim of the kind's colour and a pointer on its rim the way to turn; inside, what
  // waits there: a gun to pick up, or a sight on a terrorist.
  const glm::vec2 dir(std::cos(angle), std::sin(angle));
  const glm::vec2 side(-dir.y, dir.x);
  const float radius = size * 1.05f;
  d.triangle(spot + dir * (radius + size * 0.5f), spot + dir * (radius * 0.6f) + side * (size * 0.55f),
             spot + dir * (radius * 0.6f) - side * (size * 0.55f), col);
  d.disc(spot, radius, {0, 0, 0, 0.55f * col.a});
  d.ring(spot, radius - size * 0.16f, radius, col);
  ControlGraphic::drawIcon(d, kind == IndicatorKind::Pickup ? "gun" : "zoom", spot, radius * 0.62f, col);
}

}  // namespace pd
