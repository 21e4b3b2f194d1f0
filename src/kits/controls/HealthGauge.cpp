#include "kits/controls/HealthGauge.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "kits/controls/ControlGraphic.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pd {

PD_REGISTER(HealthGauge) {
  r.base<UiImage>().PD_FIELD(HealthGauge, showValue).PD_FIELD(HealthGauge, lowShare);
}

namespace {

constexpr float kFlashSeconds = 0.45f;
constexpr float kTrailHold = 0.35f;  // seconds the lost part shows before its trail shrinks
constexpr float kTrailSpeed = 0.9f;  // shares a second the trail shrinks by

glm::vec4 faded(glm::vec4 c, float alpha, const glm::vec4& tint) {
  c *= tint;
  c.a *= alpha;
  return c;
}

}  // namespace

glm::vec4 HealthGauge::colourFor(float share) {
  const glm::vec4 green(0.3f, 0.85f, 0.38f, 1), amber(0.98f, 0.74f, 0.2f, 1), red(0.93f, 0.2f, 0.15f, 1);
  const float s = std::clamp(share, 0.0f, 1.0f);
  if (s >= 0.65f) return green;
  if (s >= 0.35f) return glm::mix(amber, green, (s - 0.35f) / 0.3f);
  return glm::mix(red, amber, std::max(0.0f, s - 0.1f) / 0.25f);
}

HealthGauge::Look HealthGauge::Follower::step(float fill, float now) {
  const float dt = std::clamp(now - last_, 0.0f, 0.25f);
  last_ = now;
  if (shown_ < 0) trail_ = fill;
  if (shown_ >= 0 && fill < shown_ - 1e-4f) {
    fellAt_ = now;
    trail_ = std::max(trail_, shown_);
  }
  shown_ = fill;
  if (trail_ < fill) trail_ = fill;  // healed: nothing lost to show
  if (now - fellAt_ > kTrailHold) trail_ = std::max(fill, trail_ - kTrailSpeed * dt);
  Look look;
  look.fill = fill;
  look.trail = trail_;
  look.flash = std::clamp(1.0f - (now - fellAt_) / kFlashSeconds, 0.0f, 1.0f);
  return look;
}

void HealthGauge::draw(Draw2D& d, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) {
  shown_ = follower_.step(shownFill(), Time::realtimeSinceStartup());
  shown_.pulse = shown_.fill < lowShare;
  shown_.showValue = showValue;
  drawGauge(d, rect, scale, shown_, alpha, tint);
}

void HealthGauge::drawGauge(Draw2D& d, const Rect2D& rect, float scale, const Look& look, float alpha,
                            const glm::vec4& tint) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const float fill = std::clamp(look.fill, 0.0f, 1.0f), trail = std::clamp(look.trail, 0.0f, 1.0f);
  const float flash = std::clamp(look.flash, 0.0f, 1.0f);
  const float h = rect.h, pad = std::max(1.0f, 4.0f * scale);
  // The frame: a dark rounded box with a rim that reddens for a moment when health falls.
  ControlGraphic::roundedBox(d, rect, h * 0.5f, faded({0.06f, 0.09f, 0.12f, 0.66f}, alpha, tint));
  const glm::vec4 rim = glm::mix(glm::vec4(1, 1, 1, 0.55f), glm::vec4(1, 0.3f, 0.25f, 0.95f), flash);
  ControlGraphic::roundedBox(d, rect, h * 0.5f, faded(rim, alpha, tint), std::max(1.0f, 2.0f * scale));

  // The badge: a round plate in the bar's colour with a white cross.
  const float low = look.pulse ? 0.5f + 0.5f * std::sin(Time::realtimeSinceStartup() * 7.0f) : 0.0f;
  const glm::vec4 bar = glm::mix(colourFor(fill), glm::vec4(1, 1, 1, 1), 0.55f * flash + 0.2f * low);
  const glm::vec2 badge(rect.x + h * 0.5f, rect.y + h * 0.5f);
  const float badgeR = h * 0.5f - pad * 0.6f;
  d.disc(badge, badgeR, faded(bar, alpha, tint));
  ControlGraphic::drawIcon(d, "health", badge, badgeR * 0.62f, faded({1, 1, 1, 0.95f}, alpha, tint));

  // The bar: a rounded groove, the pale trail of what was just lost, and the health itself.
  const float valueW = look.showValue ? h * 1.35f : 0.0f;
  const float x0 = rect.x + h + pad * 0.5f, x1 = rect.x + rect.w - h * 0.35f - valueW;
  const float barH = std::max(2.0f, h * 0.42f), y = rect.y + (h - barH) * 0.5f, w = std::max(0.0f, x1 - x0);
  ControlGraphic::roundedBox(d, {x0, y, w, barH}, barH * 0.5f, faded({0, 0, 0, 0.45f}, alpha, tint));
  // A sliver keeps its round ends: never narrower than it is high.
  const auto length = [&](float share) { return share <= 0 ? 0.0f : std::max(barH, w * share); };
  if (trail > fill + 1e-3f)
    ControlGraphic::roundedBox(d, {x0, y, length(trail), barH}, barH * 0.5f, faded({1, 0.92f, 0.85f, 0.7f}, alpha, tint));
  if (fill > 0) ControlGraphic::roundedBox(d, {x0, y, length(fill), barH}, barH * 0.5f, faded(bar, alpha, tint));

  if (look.showValue) {
    TextStyle ts;
    ts.size = h * 0.62f;
    ts.align = HAlign::Right;
    ts.valign = VAlign::Middle;
    ts.color = faded(look.pulse ? glm::vec4(1, 0.55f, 0.5f, 1) : glm::vec4(1), alpha, tint);
    d.text({x1, rect.y, valueW + h * 0.1f, h}, std::to_string(int(std::lround(fill * 100.0f))), ts);
  }
}

}  // namespace pd
