/*
 * Builds the widgets of the simulated ads and fills them for a given network. Each build function
 * makes a hidden object tree and returns references to the parts that change later, and the dress
 * functions write texts, colours and glyphs through those references. The countdown function does
 * the same for the timer while an ad runs. Banner widgets are also recorded with their pixel
 * layout, from which dress works out their canvas sizes. References are tested before use in dress
 * and countdown, so a destroyed widget is passed over.
 */
#include "kits/ads/AdCreative.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "kits/ads/AdService.h"

#include <algorithm>
#include <array>

namespace pd {

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kCard{0.06f, 0.12f, 0.20f, 1};
const glm::vec4 kMuted{0.66f, 0.74f, 0.83f, 1};
const glm::vec4 kGold{1.0f, 0.80f, 0.20f, 1};
const glm::vec4 kGreen{0.21f, 0.70f, 0.29f, 1};
const glm::vec4 kNavy{0.05f, 0.09f, 0.15f, 1};

// Both anchors are the same point, so `size` is the widget's full size and `pos` its offset from
// that point of the parent. Y grows downward from the top left: anchor {1, 0}, pivot {1, 0} and
// position {-28, 28} put the close button 28 units in from the right edge and 28 below the top.
SceneObject& place(World& w, SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec2 pivot = {0.5f, 0.5f}) {
  SceneObject& o = w.create(name, &parent);
  auto& r = o.addComponent<UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.size = size;
  return o;
}

// Images let touches through unless asked otherwise, so decoration laid over a button does not
// swallow the taps meant for it.
UiImage& paint(SceneObject& o, const char* sprite, const glm::vec4& colour, bool takesTouches = false) {
  auto& i = o.addComponent<UiImage>();
  i.sprite = sprite;
  i.color = colour;
  i.raycastTarget = takesTouches;
  return i;
}

// The text component goes on the given object itself, so a badge can carry its image and its label
// together. Labels take no touches, which leaves them to whatever is underneath.
Text& write(SceneObject& o, const std::string& text, float fontSize, const glm::vec4& colour,
            TextAlignment alignment = TextAlignment::MiddleCenter) {
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = colour;
  t.alignment = alignment;
  t.raycastTarget = false;
  return t;
}

// Five gold stars under the headline: the made-up app is well liked.
void stars(World& w, SceneObject& parent, glm::vec2 start, float size) {
  // The row hangs from the middle of its left edge, so `start` is where the first star begins.
  // With size 28 at x -120 the row is 140 wide and ends at 20, just before the score text, whose
  // left edge is at 34.
  SceneObject& row = place(w, parent, "Rating", {0.5f, 0.5f}, start, {size * 5, size}, {0, 0.5f});
  for (int i = 0; i < 5; ++i)
    paint(place(w, row, "Star", {0, 0.5f}, {float(i) * size, 0}, {size, size}, {0, 0.5f}), "ui/rate", kGold);
}

}  // namespace

// Names are compared exactly, and a name not listed gets the last advert. The same names appear in
// networkColour, so a new network needs an entry in both to get its own look.
AdCreative::Advert AdCreative::advertOf(const std::string& network) {
  if (network == "Audience Network") return {"Sky Fortress", "Build, defend and rule the clouds", "ui/aim"};
  if (network == "Vireo Ads") return {"Reef Racer", "Race the tide in forty boats", "ui/play"};
  if (network == "Chartboost") return {"Gold Rush Saga", "Dig deep, strike it rich", "ui/coin"};
  if (network == "IronSource") return {"Star League", "Lead your team to the cup", "ui/rate"};
  return {"Medal Heroes", "Win every battle, earn every medal", "ui/classic"};
}

// Each network gets its own colour so a screenshot tells them apart at a glance.
glm::vec4 AdCreative::networkColour(const std::string& name) {
  if (name == "Audience Network") return {0.16f, 0.40f, 0.86f, 1};
  if (name == "Vireo Ads") return {0.13f, 0.62f, 0.38f, 1};
  if (name == "Chartboost") return {0.85f, 0.45f, 0.12f, 1};
  if (name == "IronSource") return {0.55f, 0.25f, 0.75f, 1};
  return {0.80f, 0.20f, 0.30f, 1};
}

AdCreative::FullScreen AdCreative::buildFullScreen(World& w, SceneObject& root) {
  FullScreen v;
  SceneObject& overlay = w.create("Overlay", &root);
  // Higher than the sort order AdService gives the banner (900), so the full-screen ad lies over a
  // banner that is showing.
  overlay.addComponent<Canvas>().sortOrder = 1000;
  // The backdrop takes every touch, so nothing of the game under the ad can be operated.
  paint(w.create("Backdrop", &overlay), "", {0.03f, 0.05f, 0.08f, 1}, true);
  // The frame is the card drawn a little larger in the network's colour.
  v.frame = &paint(place(w, overlay, "Frame", {0.5f, 0.5f}, {0, -10}, {788, 428}), "ui/window", kWhite);
  // Same centre as the frame but 16 units smaller each way, which leaves a rim of 8 units in the
  // network's colour.
  SceneObject& panel = place(w, overlay, "Panel", {0.5f, 0.5f}, {0, -10}, {772, 412});
  v.panel = &paint(panel, "ui/window", kCard);

  SceneObject& badge = place(w, panel, "AdBadge", {0.5f, 0.5f}, {-336, -172}, {56, 30});
  paint(badge, "ui/pill", kGold);
  write(badge, "Ad", 18, kNavy);
  v.kind = &write(place(w, panel, "Kind", {0.5f, 0.5f}, {120, -172}, {500, 30}), "", 18, kMuted, TextAlignment::MiddleRight);

  SceneObject& icon = place(w, panel, "AppIcon", {0.5f, 0.5f}, {-230, -20}, {190, 190});
  v.icon = &paint(icon, "ui/tile", kWhite);
  // The disc stays white on purpose: dress gives the tile behind it and the glyph on it the same
  // colour, and without the disc the glyph would vanish into the tile.
  paint(place(w, icon, "Disc", {0.5f, 0.5f}, {0, 0}, {128, 128}), "circle", kWhite);
  // This sprite and colour only hold the place until dress sets the network's own.
  v.glyph = &paint(place(w, icon, "Glyph", {0.5f, 0.5f}, {0, 0}, {92, 92}), "ui/aim", kWhite);

  v.headline = &write(place(w, panel, "Headline", {0.5f, 0.5f}, {100, -90}, {440, 56}), "", 42, kWhite, TextAlignment::MiddleLeft);
  v.tagline = &write(place(w, panel, "Tagline", {0.5f, 0.5f}, {100, -44}, {440, 34}), "", 22, kMuted, TextAlignment::MiddleLeft);
  stars(w, panel, {-120, 0}, 28);
  write(place(w, panel, "Score", {0.5f, 0.5f}, {94, 0}, {120, 30}), "4.8", 22, kGold, TextAlignment::MiddleLeft);

  SceneObject& install = place(w, panel, "Install", {0.5f, 0.5f}, {70, 76}, {300, 80});
  paint(install, "ui/pill", kGreen);
  paint(place(w, install, "Icon", {0, 0.5f}, {34, 0}, {40, 40}, {0, 0.5f}), "ui/down", kWhite);
  write(place(w, install, "Label", {0.5f, 0.5f}, {24, 0}, {200, 60}), "INSTALL", 30, kWhite);

  // Small print: the network that served the ad and how long it still runs.
  v.title = &write(place(w, panel, "Title", {0.5f, 0.5f}, {-190, 172}, {340, 28}), "", 16, kMuted, TextAlignment::MiddleLeft);
  // Left empty here; AdService rewrites this line on each tick while the ad is up.
  v.countdown = &write(place(w, panel, "Countdown", {0.5f, 0.5f}, {190, 172}, {340, 28}), "", 18, kMuted, TextAlignment::MiddleRight);

  SceneObject& reward = place(w, overlay, "Reward", {0.5f, 0.5f}, {0, 262}, {420, 64});
  paint(reward, "ui/pill", kGold);
  paint(place(w, reward, "Coin", {0, 0.5f}, {26, 0}, {40, 40}, {0, 0.5f}), "ui/coin", kNavy);
  write(place(w, reward, "Label", {0.5f, 0.5f}, {20, 0}, {320, 56}), "Reward earned!", 28, kNavy);
  // Only the overlay is hidden at the end of this function, so the reward line itself starts
  // active. AdService switches it off before showing an ad and on again once the reward is earned.
  v.rewardLine = &reward;

  // Top-left: the ring fills as the wait runs out, the seconds left inside it.
  SceneObject& timer = place(w, overlay, "Timer", {0, 0}, {28, 28}, {72, 72}, {0, 0});
  paint(timer, "circle", {0, 0, 0, 0.45f});
  paint(place(w, timer, "Track", {0.5f, 0.5f}, {0, 0}, {72, 72}), "ring", {1, 1, 1, 0.18f});
  UiImage& fill = paint(place(w, timer, "Fill", {0.5f, 0.5f}, {0, 0}, {72, 72}), "ring", kGold);
  fill.fillMethod = UiFillMethod::Radial360;
  fill.fillOrigin = 2;
  v.timerFill = &fill;
  v.timerLabel = &write(place(w, timer, "Seconds", {0.5f, 0.5f}, {0, 0}, {72, 72}), "", 28, kWhite);
  v.timer = &timer;

  // Top-right: the round close button, once the ad may be closed.
  SceneObject& close = place(w, overlay, "Close", {1, 0}, {-28, 28}, {72, 72}, {1, 0});
  paint(close, "circle", {0.93f, 0.95f, 0.98f, 1}, true);
  paint(place(w, close, "Cross", {0.5f, 0.5f}, {0, 0}, {44, 44}), "ui/close", kNavy);
  // The click goes through AdService, which checks the waiting time itself. The handler captures
  // nothing, so it holds no reference that could outlive its object.
  close.addComponent<Button>().onClick.addListener([] { AdService::closeByPlayer(); });
  v.closeControl = &close;
  v.overlay = &overlay;
  // Hidden only after everything is built; the references stay usable, so dress can fill the ad
  // before it is seen.
  overlay.setActive(false);
  return v;
}

// One tree serves ad after ad, so whatever differs between networks has to be set here, or the
// previous ad's value would stay on screen.
void AdCreative::dress(FullScreen& v, const std::string& network, const std::string& kind) {
  const Advert ad = advertOf(network);
  const glm::vec4 colour = networkColour(network);
  if (Text* t = v.title.get()) t->text = network;
  if (Text* t = v.kind.get()) t->text = kind;
  if (Text* t = v.headline.get()) t->text = ad.headline;
  if (Text* t = v.tagline.get()) t->text = ad.tagline;
  if (UiImage* i = v.frame.get()) i->color = colour;
  if (UiImage* i = v.icon.get()) i->color = colour;
  if (UiImage* i = v.glyph.get()) {
    i->sprite = ad.glyph;
    i->color = colour;
  }
}

// The caller does the arithmetic: `done` 0.4 with `secondsLeft` 3 draws a ring 40 percent full
// around a 3. Finishing hides the whole timer, ring and number together.
void AdCreative::countdown(FullScreen& v, float done, int secondsLeft, bool finished) {
  if (SceneObject* t = v.timer.get()) t->setActive(!finished);
  if (UiImage* f = v.timerFill.get()) f->setFillAmount(done);
  if (Text* t = v.timerLabel.get()) t->text = std::to_string(secondsLeft);
}

AdCreative::Banner AdCreative::buildBanner(World& w, SceneObject& root, int sortOrder, float pixels) {
  Banner v;
  SceneObject& canvas = w.create("Banner", &root);
  auto& layer = canvas.addComponent<Canvas>();
  layer.sortOrder = sortOrder;
  layer.reservesTop = pixels;  // the game's interface makes room for the strip rather than hide under it
  SceneObject& strip = w.create("Strip", &canvas);
  auto& r = strip.addComponent<UiRect>();
  r.anchorMin = {0, 0};
  // Anchored from the left edge to the right, the strip takes its width from the canvas; the 0 in
  // its size adds nothing to that, and only the height is given.
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.size = {0, pixels};
  // The strip is not among the recorded widgets. AdService sets its height directly, and its width
  // follows the anchors.
  v.strip = &r;
  // The strip is the frame in the network's colour, the card a shade inset from it.
  v.frame = &paint(strip, "", kWhite);
  // Records a widget's layout as it stands, in pixels, so it must be called after the position,
  // size and font size are set. A widget that is not recorded would grow and shrink with the
  // canvas scale. Text is passed only when its font has to scale too.
  auto keep = [&v](SceneObject& o, Text* text = nullptr) {
    const UiRect& q = *o.getComponent<UiRect>();
    v.scaled.push_back({o.getComponent<UiRect>(), q.anchoredPosition, q.size, text, text ? text->fontSize : 0});
  };
  SceneObject& card = w.create("Card", &strip);
  auto& c = card.addComponent<UiRect>();
  c.anchorMin = {0, 0};
  c.anchorMax = {1, 1};
  // The card is stretched over the strip, so its size is a difference: 4 pixels less each way,
  // leaving the frame's colour visible around it.
  c.size = {-4, -4};
  paint(card, "", kCard);
  keep(card);

  SceneObject& icon = place(w, card, "AppIcon", {0, 0.5f}, {8, 0}, {38, 38}, {0, 0.5f});
  v.icon = &paint(icon, "ui/tile", kWhite);
  keep(icon);
  SceneObject& glyph = place(w, icon, "Glyph", {0.5f, 0.5f}, {0, 0}, {26, 26});
  v.glyph = &paint(glyph, "ui/aim", kWhite);
  keep(glyph);
  SceneObject& badge = place(w, card, "AdBadge", {0, 0.5f}, {54, -9}, {30, 18}, {0, 0.5f});
  paint(badge, "ui/pill", kGold);
  keep(badge, &write(badge, "Ad", 12, kNavy));
  SceneObject& headline = place(w, card, "Headline", {0, 0.5f}, {92, -8}, {600, 26}, {0, 0.5f});
  v.headline = &write(headline, "", 20, kWhite, TextAlignment::MiddleLeft);
  // Headline and tagline are joined into one line by dress, and a box 26 pixels high has no room
  // for a second line at font size 20.
  v.headline->wrap = false;
  keep(headline, v.headline.get());
  SceneObject& network = place(w, card, "Label", {0, 0.5f}, {56, 12}, {420, 18}, {0, 0.5f});
  v.network = &write(network, "", 12, kMuted, TextAlignment::MiddleLeft);
  keep(network, v.network.get());
  SceneObject& install = place(w, card, "Install", {1, 0.5f}, {-8, 0}, {132, 36}, {1, 0.5f});
  paint(install, "ui/pill", kGreen);
  keep(install);
  SceneObject& label = place(w, install, "Label", {0.5f, 0.5f}, {0, 0}, {132, 36});
  // The label is an object of its own, so it needs its own record; recording the button alone
  // would leave the text at the wrong size.
  keep(label, &write(label, "INSTALL", 17, kWhite));
  v.canvas = &canvas;
  canvas.setActive(false);
  return v;
}

void AdCreative::dress(Banner& v, const std::string& network, float pixelsPerUnit) {
  const Advert ad = advertOf(network);
  const glm::vec4 colour = networkColour(network);
  if (Text* t = v.network.get()) t->text = network;
  if (Text* t = v.headline.get()) t->text = ad.headline + "  -  " + ad.tagline;
  if (UiImage* i = v.frame.get()) i->color = colour;
  if (UiImage* i = v.icon.get()) i->color = colour;
  // Unlike on the full-screen ad, the glyph keeps its white, since it sits straight on the
  // coloured tile with no disc between.
  if (UiImage* i = v.glyph.get()) i->sprite = ad.glyph;
  // Laid out in pixels: whatever the canvas scale, the strip and what it holds keep their screen size.
  const float k = 1.0f / std::max(pixelsPerUnit, 1e-3f);
  // Sizes are worked out from the recorded pixels, not from the current ones, so calling this
  // every frame does not shrink the strip step by step. At 2 screen pixels a unit `k` is 0.5: the
  // icon of 38 pixels becomes 19 units and the headline's font size 20 becomes 10.
  for (auto& s : v.scaled) {
    if (UiRect* r = s.rect.get()) {
      r->anchoredPosition = s.position * k;
      r->size = s.size * k;
    }
    if (Text* t = s.text.get()) t->fontSize = s.fontSize * k;
  }
}

}  // namespace pd
