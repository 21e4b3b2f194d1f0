#include "engine/ui/FocusNavigator.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/NavigationKeys.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pd {

PD_REGISTER(FocusNavigator) {
  r.PD_FIELD(FocusNavigator, onBack)
      .PD_FIELD(FocusNavigator, color)
      .PD_FIELD(FocusNavigator, roundSprite)
      .PD_FIELD(FocusNavigator, wideSprite)
      .PD_FIELD(FocusNavigator, repeatDelay)
      .PD_FIELD(FocusNavigator, repeatInterval)
      .op("Move", &FocusNavigator::Move)
      .op("Submit", &FocusNavigator::Submit)
      .op("Cancel", &FocusNavigator::Cancel);
}

namespace {

constexpr float kStickThreshold = 0.5f;
// Corner radius of the interface's cards and tiles, in canvas units.
constexpr float kCardCorner = 24.0f;

bool focusable(Component& c) {
  return dynamic_cast<Button*>(&c) || dynamic_cast<Toggle*>(&c) || dynamic_cast<Slider*>(&c);
}

glm::vec2 centre(const Rect2D& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

const UiSystem::Node* nodeOf(Component* c) {
  UiSystem* ui = UiSystem::find();
  return ui && c ? ui->nodeOf(c->object()) : nullptr;
}

}  // namespace

std::vector<Component*> FocusNavigator::candidates() const {
  std::vector<Component*> out;
  UiSystem* ui = UiSystem::find();
  if (!ui) return out;
  const glm::vec2 screen = Input::screenSize();
  for (const UiSystem::Node& n : ui->nodes()) {
    if (!n.interactable || n.alpha < 0.05f || n.rect.w <= 0 || n.rect.h <= 0) continue;
    const glm::vec2 c = centre(n.rect);
    if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) continue;
    for (auto& comp : n.object->components()) {
      if (!comp->isActiveAndEnabled() || !focusable(*comp)) continue;
      // Reachable by a tap at its centre: nothing covers it.
      if (ui->handlerAt(c) == comp.get()) out.push_back(comp.get());
      break;
    }
  }
  return out;
}

Component* FocusNavigator::focusedControl() const {
  Component* c = focus_.get();
  if (!c) return nullptr;
  for (Component* k : candidates())
    if (k == c) return c;
  return nullptr;
}

SceneObject* FocusNavigator::focused() const {
  Component* c = focusedControl();
  return c ? &c->object() : nullptr;
}

// The largest control is the one a screen leads with (PLAY on a menu), so it takes the first focus.
Component* FocusNavigator::defaultControl(const std::vector<Component*>& list) const {
  Component* best = nullptr;
  float bestArea = -1;
  for (Component* c : list) {
    const UiSystem::Node* n = nodeOf(c);
    const float area = n ? n->rect.w * n->rect.h : 0;
    if (area > bestArea + 1) {
      best = c;
      bestArea = area;
    }
  }
  return best;
}

void FocusNavigator::step(glm::vec2 dir) {
  const std::vector<Component*> list = candidates();
  Component* current = focusedControl();
  if (!current || !showing_) {
    showing_ = true;
    if (!current) {
      focus_ = Ref<Component>(defaultControl(list));
      picked_ = true;
    }
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current); slider && dir.y == 0) {
    const float range = slider->maxValue - slider->minValue;
    const float stepSize = slider->wholeNumbers ? 1.0f : range / 20.0f;
    slider->setValue(slider->value + dir.x * stepSize);
    return;
  }
  // Nearest by the gap between the edges in the direction of travel; a control off to the side counts its
  // sideways distance three times, unless the two overlap across the direction.
  const Rect2D from = nodeOf(current)->rect;
  const bool vertical = dir.y != 0;
  const float sign = vertical ? dir.y : dir.x;
  auto span = [vertical](const Rect2D& r) {
    return vertical ? glm::vec2(r.x, r.x + r.w) : glm::vec2(r.y, r.y + r.h);
  };
  auto edges = [vertical](const Rect2D& r) {
    return vertical ? glm::vec2(r.y, r.y + r.h) : glm::vec2(r.x, r.x + r.w);
  };
  const glm::vec2 fromSpan = span(from), fromEdges = edges(from);
  const float fromMid = (fromSpan.x + fromSpan.y) * 0.5f;
  Component* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Component* c : list) {
    if (c == current) continue;
    const Rect2D r = nodeOf(c)->rect;
    const glm::vec2 e = edges(r), sp = span(r);
    const float along = sign > 0 ? e.x - fromEdges.y : fromEdges.x - e.y;
    if (along < -2.0f) continue;  // not beyond this control in that direction
    const bool overlap = sp.x < fromSpan.y && sp.y > fromSpan.x;
    const float mid = (sp.x + sp.y) * 0.5f;
    const float across = overlap ? 0.0f : std::abs(mid - fromMid);
    const float score = std::max(along, 0.0f) + across * 3.0f + std::abs(mid - fromMid) * 0.01f;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (best) {
    pressUp();
    focus_ = Ref<Component>(best);
    picked_ = false;
  }
}

void FocusNavigator::Move(std::string direction) {
  if (direction == "Up") step({0, -1});
  else if (direction == "Down") step({0, 1});
  else if (direction == "Left") step({-1, 0});
  else if (direction == "Right") step({1, 0});
}

void FocusNavigator::pressDown() {
  Component* c = focusedControl();
  if (!c || !showing_) {
    step({0, 0});
    return;
  }
  if (auto* b = dynamic_cast<Button*>(c)) {
    b->Press();
    held_ = b->isPressed();
  } else if (auto* t = dynamic_cast<Toggle*>(c)) {
    t->Click();
  }
}

void FocusNavigator::pressUp() {
  if (!held_) return;
  held_ = false;
  if (auto* b = dynamic_cast<Button*>(focus_.get())) b->Release();
}

void FocusNavigator::Submit() {
  pressDown();
  pressUp();
}

void FocusNavigator::Cancel() {
  pressUp();
  onBack.invoke();
}

void FocusNavigator::readDirections() {
  static constexpr std::pair<NavKey, glm::vec2> kArrows[] = {
      {NavKey::Up, {0, -1}}, {NavKey::Down, {0, 1}}, {NavKey::Left, {-1, 0}}, {NavKey::Right, {1, 0}}};
  for (const auto& [key, dir] : kArrows)
    if (NavigationKeys::pressed(key)) step(dir);

  // The stick steps once when pushed, then repeats while held.
  const glm::vec2 stick = NavigationKeys::stick();
  glm::vec2 dir{0.0f};
  if (std::abs(stick.x) >= kStickThreshold || std::abs(stick.y) >= kStickThreshold)
    dir = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0) : glm::vec2(0, stick.y > 0 ? 1 : -1);
  const float now = Time::realtimeSinceStartup();
  if (dir != stickDir_) {
    stickDir_ = dir;
    if (dir != glm::vec2(0.0f)) {
      step(dir);
      stickNext_ = now + repeatDelay;
    }
  } else if (dir != glm::vec2(0.0f) && now >= stickNext_) {
    step(dir);
    stickNext_ = now + repeatInterval;
  }
}

void FocusNavigator::onFrame() {
  // A finger or a click means the player has left the keys: the ring goes until they come back.
  if (Input::touchCount() > 0) {
    pressUp();
    showing_ = false;
  }
  // The focused control went away (a panel changed): a key player gets the new screen's leading control, looked
  // for again each frame until the player moves, since a panel's controls join only once it has faded in.
  if (showing_ && !held_ && (picked_ || !focusedControl())) {
    focus_ = Ref<Component>(defaultControl(candidates()));
    picked_ = true;
  }
  readDirections();
  if (NavigationKeys::pressed(NavKey::Submit)) pressDown();
  if (held_ && !NavigationKeys::held(NavKey::Submit)) pressUp();
  if (NavigationKeys::pressed(NavKey::Back)) Cancel();
}

void FocusNavigator::draw(Draw2D& list, const Rect2D&, float scale, float alpha, const glm::vec4& tint) {
  if (!showing_) return;
  const UiSystem::Node* n = nodeOf(focusedControl());
  if (!n) return;
  // A slow pulse, so the ring reads as a cursor and not as part of the button.
  const float pulse = 0.75f + 0.25f * std::sin(Time::realtimeSinceStartup() * 6.0f);
  glm::vec4 c = color * tint;
  c.a *= alpha * pulse;
  const float pad = 6.0f * scale, w = 5.0f * scale;
  const Rect2D r{n->rect.x - pad, n->rect.y - pad, n->rect.w + 2 * pad, n->rect.h + 2 * pad};
  const bool round = std::abs(n->rect.w - n->rect.h) < 0.1f * n->rect.w;
  // The pill picture fits pill-shaped controls only; a card or a tile gets an outline with its rounded corners.
  const bool pill = n->rect.w >= 2.5f * n->rect.h;
  if (const std::string& sprite = round ? roundSprite : pill ? wideSprite : std::string(); !sprite.empty()) {
    list.image(r, TextureLibrary::instance().get(sprite), c);
    return;
  }
  const float radius = std::min(std::min(r.w, r.h) * 0.5f, (pill ? n->rect.h * 0.5f : kCardCorner * scale) + pad);
  const float straightW = r.w - 2 * radius, straightH = r.h - 2 * radius;
  list.fillRect({r.x + radius, r.y, straightW, w}, c);
  list.fillRect({r.x + radius, r.y + r.h - w, straightW, w}, c);
  list.fillRect({r.x, r.y + radius, w, straightH}, c);
  list.fillRect({r.x + r.w - w, r.y + radius, w, straightH}, c);
  const float quarter = 1.5707963f;
  const glm::vec2 corners[] = {{r.x + r.w - radius, r.y + radius},
                               {r.x + r.w - radius, r.y + r.h - radius},
                               {r.x + radius, r.y + r.h - radius},
                               {r.x + radius, r.y + radius}};
  for (int k = 0; k < 4; ++k) list.ring(corners[k], radius - w, radius, c, float(k) * quarter, quarter);
}

}  // namespace pd
