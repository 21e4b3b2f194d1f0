/*
 * Builds the triangles of a 2-D frame in shared vertex and index arrays, cut into batches by
 * texture and clip. Drawing calls drop empty or fully transparent input, then call beginBatch and
 * only then add geometry, because quad and radial count their indices on the last batch. Clips
 * form a stack whose top is already cut by those below it. A batch is only ever extended while it
 * is the last one, so triangles keep the order of the calls.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace pd {

Rect2D Rect2D::intersect(const Rect2D& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  // Spans 0..10 and 20..30 give x0 = 20 and x1 = 10, and the negative width becomes 0 below.
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Draw2D::Draw2D(std::shared_ptr<Font> font) : font_(std::move(font)) {}

void Draw2D::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
}

void Draw2D::pushClip(const Rect2D& r) { clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r)); }

void Draw2D::popClip() {
  assert(!clips_.empty() && "popClip without pushClip");
  if (!clips_.empty()) clips_.pop_back();
}

void Draw2D::beginBatch(const ImagePtr& texture) {
  bool clipped = !clips_.empty();
  Rect2D clip = clipped ? clips_.back() : Rect2D{};
  if (!batches_.empty()) {
    Batch2D& last = batches_.back();
    if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return;
    if (last.indexCount == 0) {  // an empty run can simply change its state
      last.texture = texture;
      last.clipped = clipped;
      last.clip = clip;
      return;
    }
  }
  // The new run starts at the current end of the indices, so runs stay contiguous.
  batches_.push_back({texture, clipped, clip, uint32_t(indices_.size()), 0});
}

void Draw2D::quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color) {
  auto base = uint32_t(vertices_.size());
  vertices_.push_back({p0, uv0, color});
  vertices_.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, color});
  vertices_.push_back({p1, uv1, color});
  vertices_.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, color});
  // The corners go clockwise on screen from the top left, and the two triangles share the diagonal
  // from p0 to p1.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  batches_.back().indexCount += 6;
}

void Draw2D::fillRect(const Rect2D& r, const glm::vec4& color) {
  if (r.w <= 0.0f || r.h <= 0.0f || color.a <= 0.0f) return;
  beginBatch(nullptr);
  quad({r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1}, color);
}

void Draw2D::texturedRect(const Rect2D& r, ImagePtr texture, const Rect2D& uv, const glm::vec4& tint) {
  if (r.w <= 0.0f || r.h <= 0.0f || tint.a <= 0.0f) return;
  beginBatch(texture);
  quad({r.x, r.y}, {r.x + r.w, r.y + r.h}, {uv.x, uv.y}, {uv.x + uv.w, uv.y + uv.h}, tint);
}

void Draw2D::image(const Rect2D& r, ImagePtr texture, const glm::vec4& tint, const ImageFill& fill) {
  // Comparisons with NaN are false, so clamp would let it through; it counts as nothing shown.
  float amount = std::isnan(fill.amount) ? 0.0f : std::clamp(fill.amount, 0.0f, 1.0f);
  if (r.w <= 0.0f || r.h <= 0.0f || tint.a <= 0.0f || amount <= 0.0f) return;
  beginBatch(texture);
  switch (fill.method) {
    case FillMethod::Horizontal: {
      // The image is cropped, not squeezed: 0.25 from the right of a 100 wide rectangle draws its
      // last 25 pixels with u from 0.75 to 1.
      float w = r.w * amount;
      bool fromRight = fill.origin == FillOrigin::Right;
      float x0 = fromRight ? r.x + r.w - w : r.x;
      float u0 = fromRight ? 1.0f - amount : 0.0f;
      quad({x0, r.y}, {x0 + w, r.y + r.h}, {u0, 0.0f}, {u0 + amount, 1.0f}, tint);
      break;
    }
    case FillMethod::Vertical: {
      float h = r.h * amount;
      // Any origin other than Top fills from the bottom, including the default Left.
      bool fromTop = fill.origin == FillOrigin::Top;
      float y0 = fromTop ? r.y : r.y + r.h - h;
      float v0 = fromTop ? 0.0f : 1.0f - amount;
      quad({r.x, y0}, {r.x + r.w, y0 + h}, {0.0f, v0}, {1.0f, v0 + amount}, tint);
      break;
    }
    case FillMethod::Radial:
      radial(r, tint, {fill.method, amount, fill.origin, fill.clockwise});
      break;
  }
}

// A fan from the centre to the rectangle's edge, swept from the origin edge's middle.
void Draw2D::radial(const Rect2D& r, const glm::vec4& color, const ImageFill& fill) {
  constexpr float kPi = std::numbers::pi_v<float>;
  float start = fill.origin == FillOrigin::Top ? 0.0f
              : fill.origin == FillOrigin::Right ? 0.5f * kPi
              : fill.origin == FillOrigin::Bottom ? kPi : 1.5f * kPi;
  float sweep = fill.amount * 2.0f * kPi;
  float dir = fill.clockwise ? 1.0f : -1.0f;
  glm::vec2 centre{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
  auto edgePoint = [&](float a) {  // a: clockwise angle from straight up, on screen
    glm::vec2 d{std::sin(a), -std::cos(a)};
    // Dividing by the larger component moves the point from the unit circle to the square around
    // it, so 45 degrees becomes (1, -1). Scaling by the half sizes then puts it on the corner,
    // whatever the rectangle's proportions.
    d /= std::max(std::abs(d.x), std::abs(d.y));
    return centre + d * glm::vec2(0.5f * r.w, 0.5f * r.h);
  };
  auto vertex = [&](glm::vec2 p) {
    vertices_.push_back({p, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}, color});
  };
  auto c = uint32_t(vertices_.size());
  vertex(centre);
  // Fan points: the start, every corner passed, the end. Each origin is the middle of an edge, so the
  // corners lie 45 degrees and then every further 90 degrees from it in either sense.
  std::vector<float> angles{0.0f};
  // An amount of 0.5 sweeps 180 degrees and passes corners at 45 and 135, so the fan has angles 0,
  // 45, 135 and 180 and three triangles. The strict comparison avoids a doubled point when the
  // sweep ends on a corner.
  for (float t = 0.25f * kPi; t < sweep; t += 0.5f * kPi) angles.push_back(t);
  angles.push_back(sweep);
  for (float t : angles) vertex(edgePoint(start + dir * t));
  // The centre is vertex c, so fan point i is c + i, and each triangle joins it to the next one.
  for (uint32_t i = 1; i < uint32_t(angles.size()); ++i) {
    indices_.push_back(c);
    indices_.push_back(c + i);
    indices_.push_back(c + i + 1);
    batches_.back().indexCount += 3;
  }
}

glm::vec2 Draw2D::text(const Rect2D& box, std::string_view utf8, const TextStyle& style) {
  if (!font_ || utf8.empty()) return {0.0f, 0.0f};
  Font& font = *font_;
  // Layout runs in device pixels (canvas times pixelScale) so glyphs are rasterised at the size they are
  // shown and snap to whole device pixels; positions go back to canvas units at the end.
  const float s = pixelScale_;
  float px = float(Font::pixelSize(style.size * s));
  auto lines = font.wrap(utf8, px, style.wrapWidth * s);
  float lineH = font.lineHeight(px);
  float blockH = float(lines.size()) * lineH;
  float widest = 0.0f;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  // Transparent text is still laid out, so the caller gets its size without any triangles being
  // added.
  if (style.color.a <= 0.0f) return {widest / s, blockH / s};

  const Rect2D b{box.x * s, box.y * s, box.w * s, box.h * s};
  // A block taller than its box overflows by its alignment: 60 in a box of 40 starts 10 above it
  // when in the middle.
  float top = style.valign == VAlign::Top ? b.y
            : style.valign == VAlign::Middle ? b.y + 0.5f * (b.h - blockH)
            : b.y + b.h - blockH;
  for (size_t li = 0; li < lines.size(); ++li) {
    const TextLine& line = lines[li];
    float x = style.align == HAlign::Left ? b.x
            : style.align == HAlign::Center ? b.x + 0.5f * (b.w - line.width)
            : b.x + b.w - line.width;
    // Each baseline is rounded from the unrounded line height, so rounding errors do not add up
    // down the block.
    float baseline = std::round(top + float(li) * lineH + font.ascent(px));
    x = std::round(x);
    // Zero means no previous character, so a line's first glyph gets no kerning.
    char32_t prev = 0;
    for (size_t pos = line.begin; pos < line.end;) {
      // decodeUtf8 moves pos past the character, which is what advances this loop.
      char32_t cp = Font::decodeUtf8(utf8, pos);
      float adv = font.advance(prev, cp, px);
      // The pair's advance less the plain one leaves the kerning: 9 against 10 gives -1, so the
      // glyph is drawn one pixel further left and x then moves by 9.
      float kern = prev ? adv - font.advance(0, cp, px) : 0.0f;
      const Glyph& g = font.glyph(cp, px);
      // A glyph without a page adds no quad but still moves x on.
      if (g.page >= 0) {
        beginBatch(font.pages()[size_t(g.page)]);
        glm::vec2 p0{std::round(x + kern) + g.offset.x, baseline + g.offset.y};
        quad(p0 / s, (p0 + g.size) / s, g.uv0, g.uv1, style.color);
      }
      x += adv;
      prev = cp;
    }
  }
  return {widest / s, blockH / s};
}

}  // namespace pd
