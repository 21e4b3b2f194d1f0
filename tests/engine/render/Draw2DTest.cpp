#include "engine/render/Draw2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace pd {
namespace {

// Area covered by the list's triangles, in canvas pixels.
float coveredArea(const Draw2D& d) {
  float area = 0.0f;
  const auto& v = d.vertices();
  const auto& idx = d.indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    glm::vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(Draw2D, BatchesRunsOfTheSameTextureAndClip) {
  auto icon = std::make_shared<Image>(4, 4, 4);
  Draw2D d;
  d.fillRect({0, 0, 10, 10}, glm::vec4(1));
  d.fillRect({10, 0, 10, 10}, glm::vec4(1));
  d.texturedRect({0, 20, 8, 8}, icon, {0, 0, 1, 1}, glm::vec4(1));
  d.pushClip({0, 0, 100, 50});
  d.pushClip({50, 10, 100, 100});
  d.fillRect({60, 20, 5, 5}, glm::vec4(1));
  d.popClip();
  d.fillRect({0, 0, 5, 5}, glm::vec4(1));
  d.popClip();
  d.fillRect({0, 0, 5, 5}, {1, 1, 1, 0});  // invisible: nothing added
  d.fillRect({0, 0, 0, 5}, glm::vec4(1));  // empty: nothing added

  ASSERT_EQ(d.batches().size(), 4u);
  EXPECT_EQ(d.batches()[0].indexCount, 12u);
  EXPECT_EQ(d.batches()[1].texture, icon);
  EXPECT_TRUE(d.batches()[2].clipped);
  EXPECT_EQ(d.batches()[2].clip, (Rect2D{50, 10, 50, 40}));  // nested clips intersect
  EXPECT_EQ(d.batches()[3].clip, (Rect2D{0, 0, 100, 50}));
  EXPECT_EQ(d.indices().size(), 30u);

  d.clear();
  EXPECT_TRUE(d.vertices().empty());
  EXPECT_TRUE(d.batches().empty());
}

TEST(Draw2D, LinearFillsCoverTheirShareFromTheOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect2D expect;  // covered rectangle
  };
  const Rect2D r{100, 50, 200, 40};
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 50, 50, 40}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {250, 50, 50, 40}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {100, 70, 200, 20}},
      {FillMethod::Vertical, FillOrigin::Top, 0.5f, {100, 50, 200, 20}},
      {FillMethod::Horizontal, FillOrigin::Left, 3.0f, {100, 50, 200, 40}},  // clamped to full
  };
  for (const Case& c : cases) {
    Draw2D d;
    d.image(r, nullptr, glm::vec4(1), {c.method, c.amount, c.origin, true});
    ASSERT_EQ(d.vertices().size(), 4u);
    glm::vec2 lo = d.vertices()[0].pos, hi = d.vertices()[2].pos;
    EXPECT_EQ((Rect2D{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}), c.expect);
    // The texture is cut, not squeezed: uv spans the same share as the rectangle.
    glm::vec2 uvSpan = d.vertices()[2].uv - d.vertices()[0].uv;
    EXPECT_NEAR(uvSpan.x, c.expect.w / r.w, 1e-5f);
    EXPECT_NEAR(uvSpan.y, c.expect.h / r.h, 1e-5f);
  }
  for (float nothing : {0.0f, -1.0f, NAN}) {
    Draw2D d;
    d.image(r, nullptr, glm::vec4(1), {FillMethod::Radial, nothing, FillOrigin::Top, true});
    EXPECT_TRUE(d.indices().empty());
  }
}

TEST(Draw2D, RadialFillCoversItsShareAndSweepsFromTheOrigin) {
  const Rect2D r{0, 0, 80, 40};
  // The sweep is uniform in angle: at each eighth it reaches a corner or an edge middle exactly.
  for (float eighths : {1.0f, 2.0f, 3.0f, 4.0f, 7.0f, 8.0f}) {
    Draw2D d;
    d.image(r, nullptr, glm::vec4(1), {FillMethod::Radial, eighths / 8, FillOrigin::Top, true});
    EXPECT_NEAR(coveredArea(d), eighths / 8 * r.w * r.h, 0.5f) << eighths;
  }
  {  // In between, the leading edge points along the swept angle (measured with the rectangle squared up).
    Draw2D d;
    d.image(r, nullptr, glm::vec4(1), {FillMethod::Radial, 0.3f, FillOrigin::Top, true});
    glm::vec2 end = (d.vertices().back().pos - glm::vec2(40, 20)) / glm::vec2(40, 20);
    EXPECT_NEAR(std::atan2(end.x, -end.y), 0.3f * 2 * 3.14159265f, 1e-4f);
  }
  // A quarter clockwise from the top covers the top-right quarter; counter-clockwise the top-left one.
  for (bool cw : {true, false}) {
    Draw2D d;
    d.image(r, nullptr, glm::vec4(1), {FillMethod::Radial, 0.25f, FillOrigin::Top, cw});
    for (const Vertex2D& v : d.vertices()) {
      EXPECT_LE(v.pos.y, 20.0f + 1e-4f);
      if (cw) EXPECT_GE(v.pos.x, 40.0f - 1e-4f);
      else EXPECT_LE(v.pos.x, 40.0f + 1e-4f);
      EXPECT_NEAR(v.uv.x, v.pos.x / r.w, 1e-5f);
    }
  }
}

// Whether p lies inside any of the list's triangles.
bool covers(const Draw2D& d, glm::vec2 p) {
  const auto& v = d.vertices();
  const auto& idx = d.indices();
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
    const float s0 = cross(a, b, p), s1 = cross(b, c, p), s2 = cross(c, a, p);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
  }
  return false;
}

TEST(Draw2D, DiscsAndWholeRingsAreAFewTrianglesJustOutsideTheShapeThatTheFragmentStageCuts) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    const char* what;
    float inner, outer, density;
  };
  for (const Case& c : {Case{"dot", 0, 3, 1}, Case{"button", 0, 40, 1}, Case{"button, dense screen", 0, 40, 2},
                        Case{"rim", 37, 40, 1}, Case{"band", 30, 40, 1}, Case{"scope mask", 300, 1500, 1}}) {
    SCOPED_TRACE(c.what);
    Draw2D d;
    d.setPixelScale(c.density);
    const glm::vec2 centre(100, 100);
    d.ring(centre, c.inner, c.outer, glm::vec4(1));
    // What the fragment stage needs: the offset from the centre in outer radii and the hole's share.
    for (const Vertex2D& v : d.vertices()) {
      EXPECT_NEAR(glm::distance(v.uv, (v.pos - centre) / c.outer), 0.0f, 1e-5f);
      EXPECT_FLOAT_EQ(v.hole, c.inner > 0 ? c.inner / c.outer : Vertex2D::kNoHole);
    }
    // The triangles hold the whole soft rim of both edges, leave out the middle of the hole, and waste little.
    const float soft = 0.5f / c.density;
    for (int i = 0; i < 360; ++i) {
      const glm::vec2 dir(std::cos(float(i) * kPi / 180), std::sin(float(i) * kPi / 180));
      EXPECT_TRUE(covers(d, centre + dir * (c.outer + soft))) << i;
      EXPECT_TRUE(covers(d, centre + dir * std::max(0.0f, c.inner - soft))) << i;
      if (c.inner > 4) {
        EXPECT_FALSE(covers(d, centre + dir * (c.inner - 2.0f))) << i;
      }
    }
    const float outside = c.outer + 2 * soft, hole = std::max(0.0f, c.inner - 2 * soft);
    EXPECT_LT(coveredArea(d), kPi * (outside * outside - hole * hole) * 1.1f);
    EXPECT_LE(d.indices().size(), 3u * 2 * 64);
  }
}

TEST(Draw2D, ArcsCoverTheirAreaInsideTheirRadiusWithARimOneDevicePixelSoft) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    const char* what;
    float inner, outer, start, sweep, density;
    glm::vec2 quadrant;  // every vertex lies on this side of the centre
  };
  for (const Case& c : {Case{"top-right arc", 30, 40, 0, kPi / 2, 1, {1, -1}},
                        Case{"top-right arc, dense screen", 30, 40, 0, kPi / 2, 2, {1, -1}},
                        Case{"bottom-left arc", 30, 40, kPi, kPi / 2, 1, {-1, 1}},
                        Case{"filled wedge", 0, 40, kPi / 2, kPi / 2, 1, {1, 1}}}) {
    SCOPED_TRACE(c.what);
    Draw2D d;
    d.setPixelScale(c.density);
    const glm::vec2 centre(100, 100);
    d.ring(centre, c.inner, c.outer, glm::vec4(1), c.start, c.sweep);
    const float soft = 0.5f / c.density;
    const float area = (c.outer * c.outer - c.inner * c.inner) * c.sweep * 0.5f;
    EXPECT_NEAR(coveredArea(d), area, area * 0.02f + c.outer * c.sweep * 2 * soft);
    for (const Vertex2D& v : d.vertices()) {
      EXPECT_EQ(v.hole, Vertex2D::kNotRound);  // the strip's own colours fade its edges
      const float r = glm::distance(v.pos, centre);
      EXPECT_LE(r, c.outer + soft + 1e-3f);
      EXPECT_GE(r, std::max(0.0f, c.inner - soft) - 1e-3f);
      if (v.color.a > 0) {
        EXPECT_LE(r, c.outer);  // only the fading rim reaches past the radius
      }
      const glm::vec2 off = (v.pos - centre) * c.quadrant;
      EXPECT_GE(std::min(off.x, off.y), -1e-3f);
    }
  }
  Draw2D none;
  for (float bad : {0.0f, -3.0f, std::nanf("")}) none.disc({0, 0}, bad, glm::vec4(1));
  none.ring({0, 0}, 1, 5, glm::vec4(1), 0, 0);
  EXPECT_TRUE(none.vertices().empty());
  // A radius past any screen keeps the step counts bounded.
  Draw2D huge;
  huge.ring({0, 0}, 1e30f, 3e38f, glm::vec4(1), 0, 1);
  huge.ring({0, 0}, 1e30f, 3e38f, glm::vec4(1));
  EXPECT_LE(huge.vertices().size(), 4u * 257 + 2 * 64);
}

TEST(Draw2D, AVignetteIsItsColourAtTheEdgesAndClearInside) {
  Draw2D d;
  d.vignette({0, 0, 200, 100}, 20, {1, 0, 0, 0.8f});
  ASSERT_FALSE(d.vertices().empty());
  for (const Vertex2D& v : d.vertices()) {
    const bool edge = v.pos.x == 0 || v.pos.x == 200 || v.pos.y == 0 || v.pos.y == 100;
    EXPECT_FLOAT_EQ(v.color.a, edge ? 0.8f : 0.0f) << v.pos.x << "," << v.pos.y;
  }
  EXPECT_NEAR(coveredArea(d), 200 * 100 - 160 * 60, 0.5f);  // the band only, the middle left untouched
}

TEST(Draw2D, TextFollowsAlignmentInsideItsBox) {
  auto font = Font::loadDefault();
  ASSERT_TRUE(font);
  Draw2D d(font);
  const Rect2D box{100, 100, 300, 200};
  auto extent = [&](HAlign h, VAlign v) {
    d.clear();
    TextStyle style;
    style.size = 20;
    style.align = h;
    style.valign = v;
    glm::vec2 size = d.text(box, "Reload", style);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& vx : d.vertices()) {
      lo = glm::min(lo, vx.pos);
      hi = glm::max(hi, vx.pos);
    }
    EXPECT_NEAR(size.x, font->measureWidth("Reload", 20), 1e-3f);
    return std::pair{lo, hi};
  };
  auto [ll, lh] = extent(HAlign::Left, VAlign::Top);
  EXPECT_NEAR(ll.x, box.x, 3.0f);
  EXPECT_GE(ll.y, box.y);
  auto [rl, rh] = extent(HAlign::Right, VAlign::Bottom);
  EXPECT_NEAR(rh.x, box.x + box.w, 3.0f);
  EXPECT_LE(rh.y, box.y + box.h);
  EXPECT_GT(rl.y, box.y + box.h / 2);
  auto [cl, ch] = extent(HAlign::Center, VAlign::Middle);
  EXPECT_NEAR((cl.x + ch.x) / 2, box.x + box.w / 2, 3.0f);
  EXPECT_NEAR((cl.y + ch.y) / 2, box.y + box.h / 2, 6.0f);

  d.clear();
  TextStyle wrapped;
  wrapped.wrapWidth = 60;
  glm::vec2 size = d.text(box, "Mission failed, try again", wrapped);
  EXPECT_LE(size.x, 60.0f);
  EXPECT_GE(size.y, 3 * font->lineHeight(16) - 0.01f);
  EXPECT_EQ(d.batches().size(), 1u);  // all glyphs share one atlas page
  EXPECT_EQ(d.batches()[0].texture, font->pages()[0]);
}

TEST(Draw2D, TextOnHighDensityScreensIsRasterisedLargerButLaidOutTheSame) {
  auto font = Font::loadDefault();
  ASSERT_TRUE(font);
  Draw2D normal(font), dense(font);
  dense.setPixelScale(2.0f);
  TextStyle style;
  style.size = 14;
  style.wrapWidth = 90;
  const char* text = "Level Complete, well done";
  glm::vec2 a = normal.text({10, 10, 200, 100}, text, style);
  glm::vec2 b = dense.text({10, 10, 200, 100}, text, style);
  EXPECT_NEAR(a.x, b.x, 3.0f);  // the same layout in canvas units, give or take rounding and hinting
  EXPECT_NEAR(a.y, b.y, 1.0f);
  // Its glyphs come from the 28 px rasterisation: each quad's uv span covers twice the canvas size in texels.
  const Vertex2D& v0 = dense.vertices()[0];
  const Vertex2D& v2 = dense.vertices()[2];
  float texels = (v2.uv.y - v0.uv.y) * float(font->pages()[0]->height());
  EXPECT_NEAR(texels, 2.0f * (v2.pos.y - v0.pos.y), 0.01f);
}

TEST(Draw2D, TextWithoutAFontDrawsNothing) {
  Draw2D d;
  EXPECT_EQ(d.text({0, 0, 100, 100}, "hi", {}), glm::vec2(0));
  EXPECT_TRUE(d.indices().empty());
}

}  // namespace
}  // namespace pd
