/*
 * Draws controls from plain discs, rings, lines, triangles and rectangles, without any image. The
 * draw method works out the tinted colours and the rim width in pixels, then takes one path by
 * shape: vignette and arrow finish early, while the rounded box and the circle lay down fill, rim
 * and icon in that order. Icons go through a small pen that scales unit coordinates to the wanted
 * centre and radius. The box and icon routines are static and use only their arguments, so other
 * widgets can call them too.
 */
#include "kits/controls/ControlGraphic.h"

#include "engine/core/Registry.h"
#include "engine/render/Draw2D.h"
#include "kits/controls/Joystick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd {

PD_REGISTER(ControlGraphic) {
  r.PD_FIELD(ControlGraphic, shape)
      .PD_FIELD(ControlGraphic, icon)
      .PD_FIELD(ControlGraphic, color)
      .PD_FIELD(ControlGraphic, raycastTarget)
      .PD_FIELD(ControlGraphic, rimColor)
      .PD_FIELD(ControlGraphic, rimWidth)
      .PD_FIELD(ControlGraphic, iconColor)
      .PD_FIELD(ControlGraphic, iconSize)
      .PD_FIELD(ControlGraphic, cornerRadius)
      .PD_FIELD(ControlGraphic, from)
      .PD_FIELD(ControlGraphic, to)
      .PD_FIELD(ControlGraphic, arrowWidth)
      .PD_FIELD(ControlGraphic, edgeDepth);
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The tint multiplies all four channels and alpha then scales the opacity again, so the result's
// opacity is c.a * tint.a * alpha.
glm::vec4 faded(glm::vec4 c, float alpha, const glm::vec4& tint) {
  c *= tint;
  c.a *= alpha;
  return c;
}

/// Strokes and shapes of an icon in its own units: the icon's circle has radius 1, y grows downwards.
struct Pen {
  Draw2D& d;
  glm::vec2 c;
  float r;
  glm::vec4 col;
  glm::vec2 at(glm::vec2 u) const { return c + u * r; }
  void line(glm::vec2 a, glm::vec2 b, float w) const { d.line(at(a), at(b), w * r, col); }
  void polyline(std::initializer_list<glm::vec2> pts, float w) const {
    const glm::vec2* prev = nullptr;
    for (const glm::vec2& p : pts) {
      if (prev) line(*prev, p, w);
      d.disc(at(p), w * r * 0.5f, col);  // round joints
      prev = &p;
    }
  }
  void disc(glm::vec2 u, float radius) const { d.disc(at(u), radius * r, col); }
  // The radius is that of the stroke's middle: 0.62 with width 0.12 covers 0.56 to 0.68. Angles
  // start at the top and run clockwise, in radians.
  void ring(glm::vec2 u, float radius, float w, float start = 0, float sweep = 2 * kPi) const {
    d.ring(at(u), (radius - w * 0.5f) * r, (radius + w * 0.5f) * r, col, start, sweep);
  }
  void tri(glm::vec2 a, glm::vec2 b, glm::vec2 e) const { d.triangle(at(a), at(b), at(e), col); }
};

}  // namespace

// Puts the box together from four quarter rings and straight pieces that meet without overlapping,
// since a translucent colour would show darker wherever two pieces covered each other.
void ControlGraphic::roundedBox(Draw2D& d, const Rect2D& r, float radius, const glm::vec4& color, float frame) {
  // A radius above half the shorter side is cut to it, which gives a capsule: a 100 by 40 box
  // asked for radius 30 gets 20, and its side strips shrink to height 0.
  const float k = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  const float quarter = 0.5f * kPi;
  // An inner radius of 0 makes each corner a solid quarter disc. That serves the filled box, and
  // also a frame at least as thick as the corner radius.
  const float inner = frame > 0 ? std::max(0.0f, k - frame) : 0.0f;
  // Clockwise from the top right, to match the angles: corner i is swept from i quarter turns, so
  // the first runs from up to right. Reordering them would turn the arcs the wrong way.
  const glm::vec2 corners[4] = {{r.x + r.w - k, r.y + k}, {r.x + r.w - k, r.y + r.h - k}, {r.x + k, r.y + r.h - k}, {r.x + k, r.y + k}};
  for (int i = 0; i < 4; ++i) d.ring(corners[i], inner, k, color, float(i) * quarter, quarter);
  if (frame <= 0) {
    d.fillRect({r.x + k, r.y, r.w - 2 * k, r.h}, color);
    d.fillRect({r.x, r.y + k, k, r.h - 2 * k}, color);
    d.fillRect({r.x + r.w - k, r.y + k, k, r.h - 2 * k}, color);
    return;
  }
  // The frame's straight edges run only between the corner arcs, which already cover the k by k
  // squares at the corners.
  d.fillRect({r.x + k, r.y, r.w - 2 * k, frame}, color);
  d.fillRect({r.x + k, r.y + r.h - frame, r.w - 2 * k, frame}, color);
  d.fillRect({r.x, r.y + k, frame, r.h - 2 * k}, color);
  d.fillRect({r.x + r.w - frame, r.y + k, frame, r.h - 2 * k}, color);
}

// Picks the strokes by name; their numbers are shares of r, so with r = 20 a width of 0.44 comes
// out 8.8 pixels wide.
void ControlGraphic::drawIcon(Draw2D& d, const std::string& icon, glm::vec2 c, float r, const glm::vec4& color) {
  const Pen p{d, c, r, color};
  if (icon == "fire") {  // a round, point up
    p.line({0, 0.62f}, {0, -0.12f}, 0.44f);
    p.disc({0, -0.14f}, 0.22f);
    p.tri({-0.22f, -0.14f}, {0.22f, -0.14f}, {0, -0.72f});
    p.line({-0.3f, 0.8f}, {0.3f, 0.8f}, 0.14f);
  } else if (icon == "zoom") {  // a sight: ring, ticks and a dot
    p.ring({0, 0}, 0.62f, 0.12f);
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
      p.line(dir * 0.28f, dir * 0.95f, 0.11f);
    p.disc({0, 0}, 0.09f);
  } else if (icon == "jump" || icon == "crouch") {  // a chevron over or under a floor line
    // The sign flips the chevron while the floor line stays at 0.65: for jump the tip is at -0.3
    // and the ends at 0.2, for crouch the tip is at 0.6 and the ends at 0.1.
    const float s = icon == "jump" ? 1.0f : -1.0f;
    p.polyline({{-0.55f, 0.05f * s + 0.15f}, {0, -0.45f * s + 0.15f}, {0.55f, 0.05f * s + 0.15f}}, 0.18f);
    p.line({-0.6f, 0.65f}, {0.6f, 0.65f}, 0.14f);
  } else if (icon == "reload") {  // a circling arrow
    // The arc runs clockwise from 63 to 324 degrees, leaving a gap at the upper right that the
    // arrowhead points into.
    const float start = 0.35f * kPi, sweep = 1.45f * kPi, rad = 0.55f;
    p.ring({0, 0}, rad, 0.16f, start, sweep);
    const float end = start + sweep;
    // The arc's end point in the ring's own convention, angle 0 up and y down, hence sine for x
    // and minus cosine for y. Changing start or sweep moves the arrowhead along.
    const glm::vec2 tip(std::sin(end) * rad, -std::cos(end) * rad);
    const glm::vec2 along(std::cos(end), std::sin(end));  // the way the arc runs on at its end
    const glm::vec2 out = tip / rad;
    p.tri(tip + out * 0.28f, tip - out * 0.28f, tip + along * 0.36f);
  } else if (icon == "grenade") {  // body, cap, lever and pin ring
    p.disc({0, 0.18f}, 0.5f);
    p.line({-0.18f, -0.36f}, {0.18f, -0.36f}, 0.2f);
    p.line({0.1f, -0.42f}, {0.5f, -0.1f}, 0.13f);
    p.ring({-0.36f, -0.5f}, 0.15f, 0.08f);
  } else if (icon == "gun") {  // a pistol side on, muzzle right: slide, grip and trigger guard
    p.line({-0.62f, -0.3f}, {0.72f, -0.3f}, 0.34f);
    p.line({-0.36f, -0.2f}, {-0.58f, 0.62f}, 0.36f);
    p.polyline({{-0.14f, -0.1f}, {-0.02f, 0.2f}, {0.2f, 0.2f}, {0.26f, -0.1f}}, 0.1f);
  } else if (icon == "weapon") {  // swap: two arrows, one each way
    p.line({-0.6f, -0.25f}, {0.3f, -0.25f}, 0.16f);
    p.tri({0.25f, -0.52f}, {0.25f, 0.02f}, {0.7f, -0.25f});
    p.line({0.6f, 0.3f}, {-0.3f, 0.3f}, 0.16f);
    p.tri({-0.25f, 0.03f}, {-0.25f, 0.57f}, {-0.7f, 0.3f});
  } else if (icon == "pause") {
    p.line({-0.25f, -0.5f}, {-0.25f, 0.5f}, 0.26f);
    p.line({0.25f, -0.5f}, {0.25f, 0.5f}, 0.26f);
  } else if (icon == "use") {  // an arrow down into a tray
    p.line({0, -0.7f}, {0, 0.0f}, 0.18f);
    p.tri({-0.32f, -0.05f}, {0.32f, -0.05f}, {0, 0.35f});
    p.polyline({{-0.6f, 0.3f}, {-0.6f, 0.65f}, {0.6f, 0.65f}, {0.6f, 0.3f}}, 0.14f);
  } else if (icon == "play") {  // a triangle pointing on, a little right of centre to look centred
    p.tri({-0.38f, -0.6f}, {-0.38f, 0.6f}, {0.62f, 0});
  } else if (icon == "home") {  // a house: roof, walls and a door
    p.tri({-0.78f, -0.05f}, {0.78f, -0.05f}, {0, -0.75f});
    p.polyline({{-0.5f, -0.1f}, {-0.5f, 0.65f}, {0.5f, 0.65f}, {0.5f, -0.1f}}, 0.16f);
    p.line({0, 0.25f}, {0, 0.65f}, 0.26f);
  } else if (icon == "ride") {  // a horseshoe, open at the bottom, with its heels
    // Starts at about 220 degrees and sweeps about 281 over the top, so the gap of some 79 degrees
    // is centred on the bottom.
    p.ring({0, -0.08f}, 0.46f, 0.2f, 1.22f * kPi, 1.56f * kPi);
    for (float x : {-0.38f, 0.38f}) p.line({x, 0.2f}, {x * 1.05f, 0.62f}, 0.2f);
  } else if (icon == "dismount") {  // a bold arrow down to the ground
    p.line({0, -0.72f}, {0, 0.0f}, 0.24f);
    p.tri({-0.4f, -0.04f}, {0.4f, -0.04f}, {0, 0.42f});
    p.line({-0.65f, 0.68f}, {0.65f, 0.68f}, 0.14f);
  } else if (icon == "health") {  // a cross with round ends
    p.line({0, -0.62f}, {0, 0.62f}, 0.36f);
    p.line({-0.62f, 0}, {0.62f, 0}, 0.36f);
    for (glm::vec2 end : {glm::vec2(0, -0.62f), glm::vec2(0, 0.62f), glm::vec2(-0.62f, 0), glm::vec2(0.62f, 0)}) p.disc(end, 0.18f);
  } else if (icon == "stick") {  // four small arrowheads round the stick's edge
    for (int i = 0; i < 4; ++i) {
      const float a = float(i) * 0.5f * kPi;
      // Goes up, right, down, left as i counts; side is dir turned a quarter, so it spans the
      // arrowhead's base.
      const glm::vec2 dir(std::sin(a), -std::cos(a)), side(-dir.y, dir.x);
      p.tri(dir * 0.95f, dir * 0.8f + side * 0.1f, dir * 0.8f - side * 0.1f);
    }
  }
}

void ControlGraphic::draw(Draw2D& d, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) {
  // A stick switched off (sniper levels) shows nothing, also one switched off before it ever ran.
  if (const Joystick* stick = object().getComponentInParent<Joystick>(); stick && stick->hideWhenOff && !stick->isActiveAndEnabled())
    return;
  // Fill, rim and icon all take the tint, so a pressed button changes as a whole.
  const glm::vec4 fill = faded(color, alpha, tint), rim = faded(rimColor, alpha, tint);
  const glm::vec4 ink = faded(iconColor, alpha, tint);
  const float rimPx = rimWidth * scale;
  if (shape == "vignette") {
    d.vignette(rect, std::min(rect.w, rect.h) * edgeDepth, fill);
    return;
  }
  if (shape == "arrow") {
    const glm::vec2 a(rect.x + from.x * rect.w, rect.y + from.y * rect.h);
    const glm::vec2 b(rect.x + to.x * rect.w, rect.y + to.y * rect.h);
    const glm::vec2 v = b - a;
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Both ends on the same point give no direction, and the division below would be by zero.
    if (len <= 0) return;
    const glm::vec2 dir = v / len, side(-dir.y, dir.x);
    // The head is 3.5 stroke widths long but at most half the arrow: a width of 6 pixels gives 21,
    // cut to 15 on an arrow 30 long.
    const float w = arrowWidth * scale, head = std::min(len * 0.5f, w * 3.5f);
    // The shaft stops short of the tip, inside the head, so its blunt end does not show beside the
    // point.
    d.line(a, b - dir * head * 0.8f, w, fill);
    d.triangle(b, b - dir * head + side * head * 0.6f, b - dir * head - side * head * 0.6f, fill);
    return;
  }
  if (shape == "rounded") {
    const float k = cornerRadius * scale;
    // The fill is inset by the rim and its radius reduced by the same amount, which keeps both
    // curves on one centre: corner 18 with rim 3 fills with radius 15.
    roundedBox(d, {rect.x + rimPx, rect.y + rimPx, rect.w - 2 * rimPx, rect.h - 2 * rimPx}, std::max(0.0f, k - rimPx), fill);
    if (rimPx > 0) roundedBox(d, rect, k, rim, rimPx);
    // The icon is centred in the square at the box's left end, not in the middle of a wide box; in
    // a square box the two are the same.
    drawIcon(d, icon, {rect.x + rect.h * 0.5f, rect.y + rect.h * 0.5f}, rect.h * 0.5f * iconSize, ink);
    return;
  }
  const glm::vec2 c(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
  const float radius = std::min(rect.w, rect.h) * 0.5f;
  // The disc ends where the rim begins, so the rim's translucent colour is not mixed with the
  // fill.
  d.disc(c, radius - rimPx, fill);
  if (rimPx > 0) d.ring(c, radius - rimPx, radius, rim);
  drawIcon(d, icon, c, radius * iconSize, ink);
}

}  // namespace pd
