/*
 * Checks where markers for targets are put and how they are drawn, on two levels. The
 * IndicatorLayout tests feed place, clearOf and spread plain numbers, mostly from tables of cases,
 * with no engine involved. The OffScreenIndicator tests build an Engine and its World, add the
 * component to an object, then call the static functions or draw into a Draw2D and measure the
 * vertices. Order matters there: the component has to exist before a target can be added, and a
 * frame runs before the effects of destroying an object are checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "kits/indicators/IndicatorLayout.h"
#include "kits/indicators/IndicatorTarget.h"
#include "kits/indicators/OffScreenIndicator.h"

namespace pd {
namespace {

// A camera at the origin looking along +z on a 1280 x 720 screen.
constexpr glm::vec2 kScreen{1280, 720};
// Inset of the rectangle the arrows sit on: on this screen x = 40 or 1240 and y = 40 or 680.
constexpr float kMargin = 40;

TEST(IndicatorLayout, TargetsInViewGetMarkersAndTheRestEdgeArrowsPointingTheirWay) {
  CameraView view;
  struct Case {
    const char* what;
    glm::vec3 target;
    bool onScreen;
    glm::vec2 position;  // expected, or an edge coordinate checked below
  };
  // In an off-screen case a 0 means that coordinate is not checked. Targets behind have negative
  // depth: dividing by it as for one in front would mirror {5, 0, -10} to the left, yet the right
  // edge is expected.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, true, {640, 360}},
      {"far right", {100, 0, 1}, false, {1280 - kMargin, 0}},
      {"far left", {-100, 0, 1}, false, {kMargin, 0}},
      {"high above", {0, 100, 1}, false, {0, kMargin}},
      {"behind to the right", {5, 0, -10}, false, {1280 - kMargin, 0}},
      {"straight behind", {0, 0, -10}, false, {0, 720 - kMargin}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IndicatorPlacement p = IndicatorLayout::place(view, kScreen, c.target, kMargin);
    EXPECT_EQ(p.onScreen, c.onScreen);
    // The camera sits at the origin, so the target's length is its distance.
    EXPECT_NEAR(p.distance, glm::length(c.target), 1e-3f);
    if (c.onScreen) {
      EXPECT_NEAR(p.position.x, c.position.x, 0.5f);
      EXPECT_NEAR(p.position.y, c.position.y, 0.5f);
      continue;
    }
    // Arrows sit on the margin rectangle, on the side named, and point away from the centre.
    const bool onX = std::abs(p.position.x - kMargin) < 0.5f || std::abs(p.position.x - (1280 - kMargin)) < 0.5f;
    const bool onY = std::abs(p.position.y - kMargin) < 0.5f || std::abs(p.position.y - (720 - kMargin)) < 0.5f;
    EXPECT_TRUE(onX || onY) << p.position.x << "," << p.position.y;
    if (c.position.x != 0) {
      EXPECT_NEAR(p.position.x, c.position.x, 0.5f);
    }
    if (c.position.y != 0) {
      EXPECT_NEAR(p.position.y, c.position.y, 0.5f);
    }
    // The angle is read in screen coordinates, y down. Comparing unit vectors avoids the jump at a
    // full turn, and a dot product above 0.99 allows about 8 degrees of error.
    const glm::vec2 out = p.position - kScreen * 0.5f;
    EXPECT_GT(glm::dot(glm::vec2(std::cos(p.angle), std::sin(p.angle)), glm::normalize(out)), 0.99f);
  }
}

TEST(IndicatorLayout, EdgeArrowsSlideAlongTheirEdgeOutFromUnderControls) {
  // A right-edge thumb button and a bottom-edge one stacked over a second control, on a 1280 x 720 screen.
  const Rect2D crouch{1180, 380, 80, 80}, reload{900, 610, 84, 84}, fire{1000, 600, 80, 80};
  // On the right edge crouch covers y 380 to 460; on the bottom edge reload covers x 900 to 984.
  const std::vector<Rect2D> controls{crouch, reload};
  constexpr float r = 18;
  struct Case {
    const char* what;
    glm::vec2 arrow;
    std::vector<Rect2D> rects;
    glm::vec2 expected;
  };
  // Each moved arrow ends a half-size r past the button's edge, on the nearer free side. From x =
  // 960 the way right is 42 pixels, to 1002, and the way left 78, to 882. At 1002 the arrow would
  // span 984 to 1020 and run into fire, which starts at 1000, so 882 is expected.
  const Case cases[] = {
      {"clear of every control: unmoved", {1240, 200}, controls, {1240, 200}},
      {"under the upper half of a right-edge button: up", {1240, 400}, controls, {1240, 380 - r}},
      {"under its lower half: down", {1240, 450}, controls, {1240, 460 + r}},
      {"under a bottom-edge button: sideways", {970, 680}, controls, {984 + r, 680}},
      // Sliding right out of the reload button would land under the fire button: left is the free way.
      {"the nearer side blocked by a neighbour: the other", {960, 680}, {reload, fire}, {900 - r, 680}},
      // A button filling the whole edge leaves nowhere to go.
      {"nowhere free: unmoved", {1240, 400}, {{1200, 0, 80, 720}}, {1240, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec2 got = IndicatorLayout::clearOf(c.arrow, r, c.rects, kScreen, kMargin);
    EXPECT_NEAR(got.x, c.expected.x, 0.01f);
    EXPECT_NEAR(got.y, c.expected.y, 0.01f);
  }
}

TEST(IndicatorLayout, ArrowsThatWouldStackLineUpAlongTheirEdgeClearOfControlsAndEachOther) {
  constexpr float r = 18;
  const Rect2D crouch{1180, 380, 80, 80};
  struct Case {
    const char* what;
    std::vector<glm::vec2> arrows;
  };
  // Identical arrows, arrows that all start under the button, and a row given out of order.
  const Case cases[] = {
      {"an enemy and a pickup in one direction", {{40, 300}, {40, 300}}},
      {"four in a column over a right-edge button", {{1240, 400}, {1240, 405}, {1240, 420}, {1240, 430}}},
      {"a row along the bottom", {{600, 680}, {610, 680}, {590, 680}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // spots[i] has to belong to arrows[i], whatever order the arrows take along the edge; the
    // checks below pair them by index.
    const auto spots = IndicatorLayout::spread(c.arrows, r, {crouch}, kScreen, kMargin);
    ASSERT_EQ(spots.size(), c.arrows.size());
    for (size_t i = 0; i < spots.size(); ++i) {
      // Each stays on its own edge, away from the control and from every other arrow.
      const bool side = c.arrows[i].x == 40 || c.arrows[i].x == 1240;
      // Only the coordinate along the edge may change: x is fixed on the left and right edges, y
      // on the bottom.
      EXPECT_FLOAT_EQ(side ? spots[i].x : spots[i].y, side ? c.arrows[i].x : c.arrows[i].y);
      // Left of, above or below the button all count as clear. Its right side is no option, as an
      // arrow there would need x of at least 1278.
      EXPECT_TRUE(spots[i].x + r <= crouch.x + 0.01f || spots[i].y + r <= crouch.y + 0.01f ||
                  spots[i].y - r >= crouch.y + crouch.h - 0.01f)
          << "arrow " << i << " under the button";
      // Two squares of half-size r are apart when their centres differ by 2r, here 36, on at least
      // one axis.
      for (size_t j = i + 1; j < spots.size(); ++j)
        EXPECT_GE(std::max(std::abs(spots[i].x - spots[j].x), std::abs(spots[i].y - spots[j].y)), 2 * r - 0.01f)
            << "arrows " << i << " and " << j << " overlap";
    }
  }
}

TEST(IndicatorLayout, ATurnedCameraSeesWhatItFaces) {
  CameraView view;
  // A quarter turn about +y carries +z to +x, so the point that was straight ahead now lies square
  // to the side.
  view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // now facing +x
  EXPECT_TRUE(IndicatorLayout::place(view, kScreen, {10, 0, 0}, kMargin).onScreen);
  EXPECT_FALSE(IndicatorLayout::place(view, kScreen, {0, 0, 10}, kMargin).onScreen);
}

TEST(OffScreenIndicator, CallsAreSkippedWithoutAManagerAndTargetsComeAndGoWithOne) {
  Engine engine;
  World& world = engine.world();
  SceneObject& enemy = world.create("Enemy");
  SceneObject& pickup = world.create("Pickup");
  EXPECT_FALSE(OffScreenIndicator::AddIndicator(enemy, 0));
  EXPECT_FALSE(OffScreenIndicator::RemoveIndicator(enemy));

  // No frame is needed between adding the component and the first static call that succeeds.
  auto& manager = world.create("Indicators").addComponent<OffScreenIndicator>();
  EXPECT_TRUE(OffScreenIndicator::AddIndicator(enemy, 0));
  EXPECT_TRUE(OffScreenIndicator::AddIndicator(pickup, 1));
  EXPECT_TRUE(OffScreenIndicator::AddIndicator(pickup, 1));  // once per target
  EXPECT_EQ(manager.count(), 2u);
  EXPECT_TRUE(OffScreenIndicator::RemoveIndicator(pickup));
  EXPECT_FALSE(OffScreenIndicator::RemoveIndicator(pickup));

  // A destroyed target drops out by itself; a scene-authored target registers itself while enabled.
  world.destroy(&enemy);
  SceneObject& crate = world.create("Crate");
  auto& self = crate.addComponent<IndicatorTarget>();
  self.kind = 1;
  // Of the three targets only crate is left to count after this frame: pickup was removed by hand
  // and enemy destroyed.
  engine.frame();
  EXPECT_EQ(manager.count(), 1u);
  EXPECT_TRUE(manager.has(crate));
  // Switching the object off has to unregister it at once, as no frame runs before the check.
  crate.setActive(false);
  EXPECT_FALSE(manager.has(crate));

  // This destroys the object that owns the component, so the manager reference must not be used
  // from here on.
  world.destroy(&manager.object());
  engine.frame();
  EXPECT_EQ(OffScreenIndicator::instance(), nullptr);
  EXPECT_FALSE(OffScreenIndicator::AddIndicator(pickup, 1));
}

TEST(OffScreenIndicator, MarksAndArrowsKeepTheirShareOfTheScreenAtAnyResolution) {
  Engine engine;
  World& world = engine.world();
  auto& manager = world.create("Indicators").addComponent<OffScreenIndicator>();
  manager.markOnScreen = true;
  SceneObject& target = world.create("Enemy");
  manager.add(target, IndicatorKind::Enemy);
  engine.frame();
  // Draws at the given screen size and returns the corners of the box round all vertices.
  auto box = [&](glm::vec2 screen) {
    Draw2D d;
    manager.drawInto(d, screen, CameraView{});
    // Inverted start values: if nothing is drawn lo stays above hi, and the ASSERT_LT below fails.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : d.vertices()) {
      lo = glm::min(lo, v.pos);
      hi = glm::max(hi, v.pos);
    }
    return std::pair(lo, hi);
  };
  for (const glm::vec3 at : {glm::vec3(3, 0, 10), glm::vec3(-4, 0, -10)}) {  // in view, then behind
    SCOPED_TRACE(at.z);
    target.setPosition(at);
    const auto [lo, hi] = box(kScreen);
    // Half the width and height should halve each bound: an edge at x = 900 on the full screen
    // belongs at 450 here.
    const auto [halfLo, halfHi] = box(kScreen * 0.5f);
    ASSERT_LT(lo.x, hi.x);
    // Shapes scale; only their soft rim stays one device pixel wide.
    constexpr float kRim = 0.6f;
    EXPECT_NEAR(halfLo.x, lo.x * 0.5f, kRim);
    EXPECT_NEAR(halfLo.y, lo.y * 0.5f, kRim);
    EXPECT_NEAR(halfHi.x, hi.x * 0.5f, kRim);
    EXPECT_NEAR(halfHi.y, hi.y * 0.5f, kRim);
  }
}

TEST(OffScreenIndicator, EdgeMarkersShowWhatWaitsThereAndStayWhollyOnScreen) {
  Engine engine;
  World& world = engine.world();
  auto& manager = world.create("Indicators").addComponent<OffScreenIndicator>();
  SceneObject& target = world.create("Target");
  // The marker's shape without its colour, so the two kinds can be told apart by outline alone.
  auto outline = [&](IndicatorKind kind, glm::vec2 screen) {
    // The same target is added again with the other kind, and the test relies on this changing its
    // kind; otherwise both outlines would be equal.
    manager.add(target, kind);
    Draw2D d;
    manager.drawInto(d, screen, CameraView{});
    std::vector<glm::vec2> points;
    for (const Vertex2D& v : d.vertices()) points.push_back(v.pos);
    return points;
  };
  // A wide and a 4:3 screen, with targets to the left, to the right, above and behind.
  for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1024, 768)})
    for (const glm::vec3 at : {glm::vec3(-30, 0, 1), glm::vec3(30, 0, 1), glm::vec3(0, 40, 1), glm::vec3(2, 0, -10)}) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " toward " << at.x << "," << at.y << "," << at.z);
      target.setPosition(at);
      const std::vector<glm::vec2> gun = outline(IndicatorKind::Pickup, screen);
      const std::vector<glm::vec2> sight = outline(IndicatorKind::Enemy, screen);
      // An empty outline would pass the bounds checks below without testing anything.
      ASSERT_FALSE(gun.empty());
      EXPECT_NE(gun, sight) << "a pickup's marker must not look like a terrorist's";
      for (const std::vector<glm::vec2>* marker : {&gun, &sight})
        for (glm::vec2 p : *marker) {
          // Each vertex is checked, not just the centre, so a marker whose tip pokes over the
          // border fails.
          EXPECT_GE(p.x, 0);
          EXPECT_GE(p.y, 0);
          EXPECT_LE(p.x, screen.x);
          EXPECT_LE(p.y, screen.y);
        }
    }
}

}  // namespace
}  // namespace pd
