// Draw2D's shapes: circles, bands, strokes, triangles and shaded quads made of plain-colour triangles. Each
// soft edge fades to nothing over about one device pixel, so round things stay round and smooth at any screen
// density without textures. Discs and whole rings are a few large triangles just outside the shape whose edges
// the fragment stage cuts (a software rasteriser shades every block a triangle touches, so a fan of thin
// wedges costs about twice the disc's area); arcs are strips with faded edges.
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Screen direction of an angle measured clockwise from straight up (y grows downwards).
glm::vec2 heading(float a) { return {std::sin(a), -std::cos(a)}; }

// Sides of a polygon that keeps within half a device pixel of a circle of this radius (device pixels).
int sidesWithinHalfAPixel(float radius) {
  const float sides = std::numbers::pi_v<float> * std::sqrt(std::max(radius, 0.0f));
  // Clamped as a float: a huge or undefined radius must not reach the integer conversion.
  return sides < 64.0f ? std::max(8, int(std::ceil(sides))) : 64;
}
}  // namespace

void Draw2D::roundBand(glm::vec2 centre, float inner, float outer, const glm::vec4& color) {
  // Each edge fades over the device pixel centred on its radius: the polygon round the outside lies just
  // past the outer rim and the one round the hole just inside the inner rim.
  const float rim = 0.6f / pixelScale_;
  const float keep = inner - rim;
  const float outerPx = (outer + rim) * pixelScale_;
  // A small disc is cheapest as a square; larger ones as an octagon, which wastes less round the edge.
  const int sides = keep > 0 ? sidesWithinHalfAPixel(outerPx) : outerPx < 24.0f ? 4 : 8;
  const float step = kTwoPi / float(sides);
  const float reach = (outer + rim) / std::cos(step * 0.5f);
  const float hole = inner > 0 ? inner / outer : Vertex2D::kNoHole;
  beginBatch(nullptr);
  const auto base = uint32_t(vertices_.size());
  auto corner = [&](float radius, int i) {
    const glm::vec2 p = centre + heading(step * (float(i) + 0.5f)) * radius;
    vertices_.push_back({p, (p - centre) / outer, color, hole});
  };
  for (int i = 0; i < sides; ++i) corner(reach, i);
  const auto n = uint32_t(sides);
  if (keep <= 0) {
    // A fan from one corner: no vertex in the middle where thin wedges would meet.
    for (uint32_t i = 1; i + 1 < n; ++i)
      for (uint32_t v : {base, base + i, base + i + 1}) indices_.push_back(v);
    batches_.back().indexCount += 3 * (n - 2);
    return;
  }
  for (int i = 0; i < sides; ++i) corner(keep, i);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t o0 = base + i, o1 = base + (i + 1) % n, i0 = o0 + n, i1 = o1 + n;
    for (uint32_t v : {o0, o1, i1, o0, i1, i0}) indices_.push_back(v);
  }
  batches_.back().indexCount += 6 * n;
}

void Draw2D::quad4(const glm::vec2 (&p)[4], const glm::vec4 (&c)[4]) {
  if (c[0].a <= 0 && c[1].a <= 0 && c[2].a <= 0 && c[3].a <= 0) return;
  beginBatch(nullptr);
  auto base = uint32_t(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], {0, 0}, c[i]});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  batches_.back().indexCount += 6;
}

void Draw2D::vignette(const Rect2D& r, float depth, const glm::vec4& color) {
  depth = std::min(depth, std::min(r.w, r.h) * 0.5f);
  if (!(depth > 0) || color.a <= 0) return;
  const glm::vec4 clear(color.r, color.g, color.b, 0.0f);
  const glm::vec2 o[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 i[4] = {{r.x + depth, r.y + depth}, {r.x + r.w - depth, r.y + depth},
                          {r.x + r.w - depth, r.y + r.h - depth}, {r.x + depth, r.y + r.h - depth}};
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    quad4({o[k], o[n], i[n], i[k]}, {color, color, clear, clear});
  }
}

void Draw2D::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
  if (color.a <= 0) return;
  beginBatch(nullptr);
  auto base = uint32_t(vertices_.size());
  for (glm::vec2 p : {a, b, c}) vertices_.push_back({p, {0, 0}, color});
  for (uint32_t i : {0u, 1u, 2u}) indices_.push_back(base + i);
  batches_.back().indexCount += 3;
}

void Draw2D::ring(glm::vec2 centre, float inner, float outer, const glm::vec4& color, float start, float sweep) {
  if (!(outer > 0) || !(sweep > 0) || color.a <= 0) return;
  inner = std::clamp(inner, 0.0f, outer);
  if (sweep >= kTwoPi) return roundBand(centre, inner, outer, color);
  const float soft = 1.0f / pixelScale_;  // one device pixel in canvas units
  // Radii of the four rings of vertices: faded inside edge, solid band, faded outside edge.
  const float radii[4] = {std::max(0.0f, inner - soft * 0.5f), inner + (inner > 0 ? soft * 0.5f : 0.0f),
                          std::max(inner, outer - soft * 0.5f), outer + soft * 0.5f};
  const glm::vec4 clear(color.r, color.g, color.b, 0.0f);
  const glm::vec4 shade[4] = {inner > 0 ? clear : color, color, color, clear};
  const float reach = (outer + soft) * pixelScale_ * sweep;  // device pixels round the outside
  const int steps = reach < 256.0f * 6.0f ? std::max(12, int(reach / 6.0f)) : 256;
  beginBatch(nullptr);
  auto base = uint32_t(vertices_.size());
  for (int i = 0; i <= steps; ++i) {
    const glm::vec2 d = heading(start + sweep * float(i) / float(steps));
    for (int k = 0; k < 4; ++k) vertices_.push_back({centre + d * radii[k], {0, 0}, shade[k]});
  }
  for (int i = 0; i < steps; ++i) {
    const uint32_t a = base + uint32_t(i) * 4, b = a + 4;
    for (uint32_t k = 0; k < 3; ++k)
      for (uint32_t v : {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1}) indices_.push_back(v);
    batches_.back().indexCount += 18;
  }
}

void Draw2D::disc(glm::vec2 centre, float radius, const glm::vec4& color) { ring(centre, 0.0f, radius, color); }

void Draw2D::line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color) {
  const glm::vec2 along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  if (!(length > 0) || !(width > 0) || color.a <= 0) return;
  const glm::vec2 n = glm::vec2(-along.y, along.x) / length;
  const float soft = 0.5f / pixelScale_;
  const float core = std::max(0.0f, width * 0.5f - soft), edge = width * 0.5f + soft;
  const glm::vec4 clear(color.r, color.g, color.b, 0.0f);
  quad4({a + n * core, b + n * core, b - n * core, a - n * core}, {color, color, color, color});
  quad4({a + n * edge, b + n * edge, b + n * core, a + n * core}, {clear, clear, color, color});
  quad4({a - n * core, b - n * core, b - n * edge, a - n * edge}, {color, color, clear, clear});
}

}  // namespace pd
