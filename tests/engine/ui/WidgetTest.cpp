/*
 * Loads small JSON scenes, works their widgets by touch, by direct call and through UiDriver, and
 * checks what comes out. Widget events reach the Probe object, which records them as text in
 * order, so comparing the whole list also catches extra or repeated events; tests clear it between
 * steps. Drawing is checked on the vertices and triangles of the draw list, read after
 * engine.frame() has applied a widget's changes. Screen positions follow from a centre at (640,
 * 360).
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace pd::test {
namespace {

// Btn is 200 x 100 around the centre, so it covers x 540..740 and y 310..410. Its Label takes
// raycasts itself, which puts a child in the way of touches at the centre. Press and release both
// arrive as Flag with a bool, the click as Ping.
const char* kButtonScene = R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Btn", "components": [{"type": "UiRect", "fields": {"size": [200, 100]}}, {"type": "Image"},
      {"type": "Button", "fields": {
        "onPress": [{"target": "/Probe", "op": "Flag"}], "onRelease": [{"target": "/Probe", "op": "Flag"}],
        "onClick": [{"target": "/Probe", "op": "Ping"}]}}],
     "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Play", "raycastTarget": true}}]}]}]}]})";

using Seen = std::vector<std::string>;

TEST_F(UiTest, AButtonReportsPressReleaseAndClickOnlyWhenLetGoOverIt) {
  load(kButtonScene);
  // A touch on the label goes to its button.
  tapAt(640, 360);
  EXPECT_EQ(probe(), (Seen{"Flag:true", "Flag:false", "Ping"}));
  probe().clear();
  // Sliding off before lifting: released, not clicked.
  touch(0, TouchPhase::Began, 640, 360);
  EXPECT_TRUE(get<Button>("/Canvas/Btn")->isPressed());
  touch(0, TouchPhase::Moved, 10, 10);
  touch(0, TouchPhase::Ended, 10, 10);
  EXPECT_EQ(probe(), (Seen{"Flag:true", "Flag:false"}));
  probe().clear();
  // Hidden under the finger: let go at once, nothing stays held.
  touch(0, TouchPhase::Began, 640, 360);
  // Deactivation itself has to send the release; there is no touch event between it and the check.
  at("/Canvas/Btn")->setActive(false);
  EXPECT_EQ(probe(), (Seen{"Flag:true", "Flag:false"}));
  touch(0, TouchPhase::Ended, 640, 360);
  EXPECT_EQ(probe().size(), 2u);
  // The scene replaced under a held finger: the finger's end finds nothing and harms nothing.
  at("/Canvas/Btn")->setActive(true);
  touch(0, TouchPhase::Began, 640, 360);
  load(R"({"objects": [{"name": "Empty"}]})");
  touch(0, TouchPhase::Moved, 650, 360);
  touch(0, TouchPhase::Ended, 650, 360);
  // The Probe went with the old scene, so the check asks ui what finger 0 still holds.
  EXPECT_EQ(ui->heldBy(0), nullptr);
}

TEST_F(UiTest, ADisabledButtonIgnoresTouchesAndIsTintedDisabled) {
  load(kButtonScene);
  auto* b = get<Button>("/Canvas/Btn");
  b->setInteractable(false);
  tapAt(640, 360);
  b->Press();
  EXPECT_TRUE(probe().empty());
  EXPECT_EQ(b->tint(), b->disabledColor);
  // The drawn image carries the tint.
  engine.frame();
  ASSERT_FALSE(ui->drawList().vertices().empty());
  EXPECT_EQ(ui->drawList().vertices().front().color, b->disabledColor);
}

TEST_F(UiTest, RemovingAllClickListenersThenAddingOneLeavesExactlyOne) {
  load(kButtonScene);
  auto* b = get<Button>("/Canvas/Btn");
  int first = 0, second = 0;
  b->onClick.addListener([&] { ++first; });
  // Added twice, so a removal that dropped just one listener would leave first at 1.
  b->onClick.addListener([&] { ++first; });
  b->onClick.removeAllListeners();
  b->onClick.addListener([&] { ++second; });
  tapAt(640, 360);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The count covers listeners added in code; the Ping binding from the scene is not in it.
  EXPECT_EQ(b->onClick.listenerCount(), 1u);
  EXPECT_EQ(probe().back(), "Ping");  // the authored binding stays
}

TEST_F(UiTest, ASliderKeepsItsValueInRangeAndReportsEachChange) {
  load(R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Sens", "components": [{"type": "UiRect", "fields": {"size": [400, 40]}}, {"type": "Image"},
        {"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "value": 3, "fillRect": "/Canvas/Sens/Fill",
          "onValueChanged": [{"target": "/Probe", "op": "Value"}]}}],
       "children": [{"name": "Fill", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "size": [0, 0]}}, {"type": "Image"}]}]}]}]})");
  auto* s = get<Slider>("/Canvas/Sens");
  auto* fill = get<UiRect>("/Canvas/Sens/Fill");
  // The fill's right anchor follows the value's share of the range: (3 - 1) / (5 - 1) = 0.5.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
  s->setValue(3);  // unchanged: no event
  s->setValue(9);  // clamped
  // NaN compares false with both bounds, so a plain clamp would let it through; here it ends as
  // minValue, 1, and is reported as a change from 5.
  s->setValue(NAN);
  EXPECT_EQ(probe(), (Seen{"Value:5.000000", "Value:1.000000"}));
  probe().clear();
  // The slider spans x 440..840: a finger at three quarters, then dragged past the end.
  touch(0, TouchPhase::Began, 740, 360);
  touch(0, TouchPhase::Moved, 1000, 360);
  touch(0, TouchPhase::Ended, 1000, 360);
  EXPECT_EQ(probe(), (Seen{"Value:4.000000", "Value:5.000000"}));
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  s->wholeNumbers = true;
  s->setValue(2.4f);
  // 2.4 goes down to 2 and 3.6 below goes up to 4, so values are rounded to the nearest whole
  // number and not cut off.
  EXPECT_EQ(s->value, 2.0f);
  EXPECT_EQ(UiDriver::slide(at("/Canvas/Sens"), 3.6f).error, "");
  EXPECT_EQ(s->value, 4.0f);
  EXPECT_EQ(probe().back(), "Value:4.000000");
}

// Area of the triangles in a draw list and the span of their vertices.
struct Coverage {
  // The bounds start inside out, so the first vertex replaces all four; with no vertices they stay
  // that way and mean nothing.
  float area = 0, minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};
Coverage coverage(const Draw2D& d) {
  Coverage c;
  const auto& v = d.vertices();
  const auto& idx = d.indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    glm::vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, p = v[idx[i + 2]].pos;
    // Half the absolute cross product of two edges, so winding does not matter. Overlapping
    // triangles count twice.
    c.area += std::abs((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  for (auto& x : v) {
    c.minX = std::min(c.minX, x.pos.x), c.maxX = std::max(c.maxX, x.pos.x);
    c.minY = std::min(c.minY, x.pos.y), c.maxY = std::max(c.maxY, x.pos.y);
  }
  return c;
}

TEST_F(UiTest, ImagesShowTheirFillAmountHorizontallyVerticallyOrRadially) {
  // A 200 x 100 bar in the middle of the screen: x 540..740, y 310..410.
  load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "UiRect", "fields": {"size": [200, 100]}}, {"type": "Image"}]}]}]})");
  struct Case {
    UiFillMethod method;
    int origin;
    float amount;
    float area;
    Rect2D span;  // of the drawn vertices
  };
  // Spans follow from the bar's edges, with y growing downwards. Origin 0 fills from the left or
  // the bottom, origin 1 from the right or the top: a quarter from the right is 50 wide and starts
  // at 740 - 50 = 690, a quarter from the bottom is 25 high and starts at 410 - 25 = 385.
  const Case cases[] = {
      {UiFillMethod::Horizontal, 0, 0.5f, 10000, {540, 310, 100, 100}},
      {UiFillMethod::Horizontal, 1, 0.25f, 5000, {690, 310, 50, 100}},
      {UiFillMethod::Vertical, 0, 0.25f, 5000, {540, 385, 200, 25}},
      {UiFillMethod::Vertical, 1, 0.5f, 10000, {540, 310, 200, 50}},
      {UiFillMethod::Radial360, 0, 0.5f, 10000, {540, 310, 100, 100}},  // clockwise from the bottom: the left half
      {UiFillMethod::Horizontal, 0, 1.7f, 20000, {540, 310, 200, 100}},  // shown clamped
      {UiFillMethod::Horizontal, 0, 0.0f, 0, {}},
  };
  auto* img = get<UiImage>("/Canvas/Bar");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin << " amount " << c.amount);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    engine.frame();
    const Coverage got = coverage(ui->drawList());
    EXPECT_NEAR(got.area, c.area, 1.0f);
    // Nothing is drawn, so the bounds hold their starting values and cannot be compared.
    if (c.area == 0) continue;
    EXPECT_NEAR(got.minX, c.span.x, 0.01f);
    EXPECT_NEAR(got.maxX, c.span.x + c.span.w, 0.01f);
    EXPECT_NEAR(got.minY, c.span.y, 0.01f);
    EXPECT_NEAR(got.maxY, c.span.y + c.span.h, 0.01f);
  }
  img->fillAmount = 1.7f;
  EXPECT_EQ(UiDriver::fill(at("/Canvas/Bar")).value, "1");
}

TEST_F(UiTest, TextIsAlignedInItsRectAndWrappedAtItsWidth) {
  if (!ui->font()) GTEST_SKIP() << "DejaVu Sans is not installed";
  load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "T", "components": [{"type": "UiRect", "fields": {"size": [300, 200]}},
      {"type": "Text", "fields": {"text": "Alive 12", "alignment": "UpperRight", "color": "#ff0000"}}]}]}]})");
  // The box spans x 490..790, y 260..460.
  Coverage c = coverage(ui->drawList());
  EXPECT_GT(c.area, 0);
  EXPECT_NEAR(c.maxX, 790, 3);
  // 640 is the middle of the box, so the text sits wholly in its right half, which a centred or
  // left-aligned line would not.
  EXPECT_GT(c.minX, 640);
  EXPECT_EQ(ui->drawList().vertices().front().color, glm::vec4(1, 0, 0, 1));
  auto* t = get<Text>("/Canvas/T");
  t->alignment = TextAlignment::UpperLeft;
  t->setText("one two three four five six seven eight nine ten eleven twelve");
  engine.frame();
  c = coverage(ui->drawList());
  EXPECT_GE(c.minX, 489);
  EXPECT_LE(c.maxX, 791);
  EXPECT_GT(c.maxY - c.minY, 2 * t->fontSize);  // more than one line
}

TEST_F(UiTest, TheDriverOperatesAndReadsWidgetsAndRefusesHiddenOrLockedOnes) {
  load(R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "PanelGroup", "fields": {"alpha": 0.5}}], "children": [
      {"name": "Btn", "components": [{"type": "Image", "fields": {"fillAmount": 0.25, "color": [1, 1, 1, 0.8]}},
        {"type": "Button", "fields": {"onClick": [{"target": "/Probe", "op": "Ping"}]}}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Say \"hi\""}}]}]},
      {"name": "Sound", "components": [{"type": "Toggle", "fields": {"onValueChanged": [{"target": "/Probe", "op": "Flag"}]}}]}]}]})");
  SceneObject* btn = at("/Canvas/Btn");
  EXPECT_TRUE(UiDriver::tap(btn).ok());
  EXPECT_TRUE(UiDriver::tap(at("/Canvas/Sound")).ok());
  EXPECT_EQ(probe(), (Seen{"Ping", "Flag:true"}));
  // The text sits on the Label child, yet asking the button finds it. The value comes back as a
  // quoted string with the inner quotes escaped.
  EXPECT_EQ(UiDriver::text(btn).value, R"("Say \"hi\"")");
  EXPECT_EQ(UiDriver::opacity(at("/Canvas")).value, "0.5");
  // The image's own alpha, not multiplied by the group's 0.5, which would give 0.4.
  EXPECT_EQ(UiDriver::opacity(btn).value, "0.8");
  EXPECT_EQ(UiDriver::fill(btn).value, "0.25");
  EXPECT_EQ(UiDriver::interactable(btn).value, "true");
  EXPECT_FALSE(UiDriver::fill(at("/Canvas/Sound")).ok());
  // Unlike a touch, a driver tap is not passed from a label up to its parent button.
  EXPECT_FALSE(UiDriver::tap(at("/Canvas/Btn/Label")).ok());  // no button there
  EXPECT_FALSE(UiDriver::tap(nullptr).ok());

  at("/Canvas")->getComponent<PanelGroup>()->interactable = false;
  EXPECT_EQ(UiDriver::interactable(btn).value, "false");
  EXPECT_NE(UiDriver::tap(btn).error.find("not interactable"), std::string::npos);
  // Now the button is both locked and hidden, and the error names the hiding.
  btn->setActive(false);
  EXPECT_NE(UiDriver::press(btn).error.find("hidden"), std::string::npos);
  EXPECT_EQ(probe().size(), 2u);
}

}  // namespace
}  // namespace pd::test
