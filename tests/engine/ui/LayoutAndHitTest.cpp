/*
 * Checks where widgets end up on the screen and which of them receives a touch. Scenes are loaded
 * from JSON into the fixture's engine, and loading runs a frame, so layout is ready when a test
 * reads it. Rectangles are in pixels with y growing downwards, which is the authored size times
 * the canvas scale. Clicks are observed through a Probe whose Note op records the name bound to
 * each button. After changing an object, a test must run another frame before it reads layout or
 * draw data.
 */
#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiRect.h"

namespace pd::test {
namespace {

// The ratios to the 1280 by 720 reference are blended as powers: the width ratio to 1 - match
// times the height ratio to match. For 2560 by 720 at 0.5 that is the square root of 2 times 1,
// about 1.41421.
TEST(CanvasScale, BlendsWidthAndHeightRatios) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1.0f},
      {{2560, 1440}, 0.5f, 2.0f},
      {{2560, 720}, 0.5f, 1.41421f},  // twice as wide: the geometric mean of 2 and 1
      {{2560, 720}, 0.0f, 2.0f},      // follows the width
      {{2560, 720}, 1.0f, 1.0f},      // follows the height
      {{0, 0}, 0.5f, 0.00111f},       // a degenerate screen still gives a positive scale
  };
  // The canvas stands alone, outside any scene, as scaleFor needs only the screen size and the
  // canvas's own fields.
  Canvas canvas;
  for (const auto& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFor(c.screen), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(UiTest, RectsNestByAnchorsPivotAndSizeAndScaleToTheScreen) {
  // Must come before load, whose frame lays the scene out for the current screen size.
  Input::setScreenSize({2560, 1440});  // twice the reference: everything doubles
  load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "anchoredPosition": [0, -10], "size": [-40, 100]}}],
     "children": [
       {"name": "Icon", "components": [{"type": "UiRect", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
           "pivot": [1, 0.5], "anchoredPosition": [-5, 0], "size": [50, 50]}}]},
       {"name": "Plain"}]}]}]})");
  // Dereferences without checking, so the path must lead to an active object that has a UiRect.
  auto rectOf = [&](const char* path) { return at(path)->getComponent<UiRect>()->screenRect(); };
  // Stretched along the bottom edge, 20 units in from each side, lifted 10 units.
  EXPECT_EQ(rectOf("/Canvas/Bar"), (Rect2D{40, 1440 - 220, 2480, 200}));
  // Bar's right edge is at 2520. The icon's right edge sits 5 units, or 10 pixels, inside it, and
  // the icon is 100 pixels wide, so x is 2410. Vertically it is centred on Bar: 1220 + 100 - 50 =
  // 1270.
  EXPECT_EQ(rectOf("/Canvas/Bar/Icon"), (Rect2D{40 + 2480 - 10 - 100, 1220 + 50, 100, 100}));
  // An object without a rect fills its parent.
  ASSERT_NE(ui->nodeOf(*at("/Canvas/Bar/Plain")), nullptr);
  // Plain has no UiRect to ask, so its rectangle is read from the layout node instead.
  EXPECT_EQ(ui->nodeOf(*at("/Canvas/Bar/Plain"))->rect, rectOf("/Canvas/Bar"));
  // Hidden objects are not laid out.
  at("/Canvas/Bar")->setActive(false);
  // Hiding an object drops its nodes, and those of its children, only when the next frame rebuilds
  // the layout.
  engine.frame();
  EXPECT_EQ(ui->nodeOf(*at("/Canvas/Bar/Icon")), nullptr);
}

// A full-screen button at the back and, inside two nested groups, a button in the middle of the screen.
std::string layered(const std::string& outer, const std::string& inner) {
  // Both arguments are JSON objects pasted in as the fields of a PanelGroup, and "{}" keeps its
  // defaults. The groups have no UiRect, so they fill the screen, which lets them catch touches
  // far from Front. Front covers x 540 to 740 and y 310 to 410, so a tap at (640, 360) lands on it
  // and one at (10, 10) does not.
  return R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Back", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
        {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "Back"}]}}]},
      {"name": "Outer", "components": [{"type": "PanelGroup", "fields": )" + outer + R"(}], "children": [
        {"name": "Inner", "components": [{"type": "PanelGroup", "fields": )" + inner + R"(}], "children": [
          {"name": "Front", "components": [{"type": "UiRect", "fields": {"size": [200, 100]}}, {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "Front"}]}},
            {"type": "Text", "fields": {"text": "Go", "raycastTarget": true}}]}]}]}]}]})";
}

// A touch goes to the front-most thing that blocks it. If that is a group or a widget not
// accepting input, nothing is clicked, and the touch does not fall through to Back. With only the
// inner group letting touches through, the outer one still stops them, while ignoreParentGroups
// frees Front from both of the outer group's refusals.
TEST_F(UiTest, TouchesGoToTheTopMostWidgetThatTheGroupsLetThrough) {
  struct Case {
    const char* what;
    const char* outer;
    const char* inner;
    glm::vec2 at;
    const char* clicked;  // "" when nothing is clicked
  };
  const Case cases[] = {
      {"plain", "{}", "{}", {640, 360}, "Front"},
      {"a transparent group still accepts input", R"({"alpha": 0})", "{}", {640, 360}, "Front"},
      {"a group that does not block lets touches through", R"({"blocksRaycasts": false})", "{}", {640, 360}, "Back"},
      {"a blocking group catches touches beside its widgets", "{}", "{}", {10, 10}, ""},
      {"a group not accepting input still blocks", R"({"interactable": false})", "{}", {640, 360}, ""},
      {"an inner group letting through is still stopped by the outer one", "{}", R"({"blocksRaycasts": false})",
       {640, 360}, ""},
      {"both letting through", R"({"blocksRaycasts": false})", R"({"blocksRaycasts": false})", {640, 360}, "Back"},
      {"an inner group ignoring its parents", R"({"blocksRaycasts": false, "interactable": false})",
       R"({"ignoreParentGroups": true})", {640, 360}, "Front"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case loads its scene anew and so starts with an empty probe; clicks from an earlier
    // case would spoil the comparison.
    load(layered(c.outer, c.inner));
    tapAt(c.at.x, c.at.y);
    std::vector<std::string> want;
    // An empty name leaves the list empty, which demands that no button at all was clicked.
    if (*c.clicked) want.push_back(std::string("Note:") + c.clicked);
    EXPECT_EQ(probe(), want);
  }
}

TEST_F(UiTest, NestedOpacitiesMultiplyAndFullyTransparentWidgetsAreNotDrawn) {
  load(layered(R"({"alpha": 0.5})", R"({"alpha": 0.5})"));
  // The two groups multiply: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(ui->nodeOf(*at("/Canvas/Outer/Inner/Front"))->alpha, 0.25f);
  // The index count stands for the amount drawn. It is kept as a number, since the list is built
  // again in the next frame.
  const size_t drawn = ui->drawList().indices().size();
  at("/Canvas/Outer")->getComponent<PanelGroup>()->alpha = 0;
  engine.frame();
  // Only fewer indices are expected, not none, because Back lies outside the faded group and is
  // still drawn.
  EXPECT_LT(ui->drawList().indices().size(), drawn);
  // Opacity affects drawing alone: Front is no longer drawn but still takes the touch.
  EXPECT_EQ(ui->hitTest({640, 360}), at("/Canvas/Outer/Inner/Front"));
}

// Top comes first in the scene text, so it is its sortOrder, and not its place in the file, that
// puts it in front. Both buttons fill the screen, so the same point lies on each.
TEST_F(UiTest, HigherCanvasesAreOnTopAndHiddenOnesTakeNothing) {
  load(R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}}], "children": [
      {"name": "B", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "Top"}]}}]}]},
    {"name": "Low", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Note", "arg": "Low"}]}}]}]}]})");
  tapAt(100, 100);
  // No separate frame follows, so the frame of the next touch must already leave the hidden canvas
  // out.
  at("/Top")->setActive(false);
  tapAt(100, 100);
  // One entry per tap also shows that a touch does not reach the canvas underneath as well.
  EXPECT_EQ(probe(), (std::vector<std::string>{"Note:Top", "Note:Low"}));
}

TEST_F(UiTest, ATopStripPushesTheCanvasesUnderItDownAndNotThoseOverIt) {
  // A 50-pixel banner strip at order 900; a game canvas under it and a full-screen ad over it.
  load(R"({"objects": [
    {"name": "Game", "components": [{"type": "Canvas"}], "children": [
      {"name": "Header", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
        "pivot": [0.5, 0], "size": [0, 60]}}]},
      {"name": "Foot", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "size": [0, 60]}}]}]},
    {"name": "Strip", "components": [{"type": "Canvas", "fields": {"sortOrder": 900, "reservesTop": 50}}]},
    {"name": "Ad", "components": [{"type": "Canvas", "fields": {"sortOrder": 1000}}], "children": [
      {"name": "Cover", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "size": [0, 0]}}]}]}]})");
  // The screen matches the reference size, so the scale is 1 and the 50 reserved units are 50
  // pixels. Header moves from 0 to 50, while Foot keeps its top at 720 - 60 = 660: the area
  // shrinks from above and is not shifted.
  EXPECT_FLOAT_EQ(get<UiRect>("/Game/Header")->screenRect().y, 50);
  EXPECT_FLOAT_EQ(get<UiRect>("/Game/Foot")->screenRect().y, 660);  // the bottom stays where it was
  // The ad's order of 1000 is above the strip's 900, so it keeps the full height and covers the
  // strip.
  EXPECT_FLOAT_EQ(get<UiRect>("/Ad/Cover")->screenRect().y, 0);
  EXPECT_FLOAT_EQ(get<UiRect>("/Ad/Cover")->screenRect().h, 720);
  // With the strip gone the game has the whole screen again.
  at("/Strip")->setActive(false);
  // The reserved space is given back only when a frame lays the canvases out again.
  engine.frame();
  EXPECT_FLOAT_EQ(get<UiRect>("/Game/Header")->screenRect().y, 0);
}

}  // namespace
}  // namespace pd::test
