#include "kits/ads/AdService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "kits/ads/AdKitHost.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace pd {

namespace {

constexpr float kBannerPixels = 50.0f;
constexpr int kBannerSortOrder = 900;
constexpr int kAdSortOrder = 1000;

struct Timer {
  double due;
  uint64_t id;
  std::function<void()> fn;
};

struct Shown {
  AdPresentation ad;
  double shownAt = 0;
  bool rewardEarned = false;
  double savedTimeScale = 1;
};

struct State {
  uint64_t session = 0;
  uint64_t nextId = 1;
  Ref<SceneObject> anchor;
  std::vector<Timer> timers;
  bool up = false;
  Shown shown;
  // The placeholder's widgets.
  Ref<SceneObject> overlay, closeControl, rewardLine;
  Ref<Text> title, kind, countdown;
  Ref<UiImage> panel;
  // The banner strip.
  Ref<SceneObject> bannerCanvas;
  Ref<UiRect> strip;
  Ref<Text> stripLabel;
  std::vector<std::pair<uint64_t, std::string>> banners;
  // The networks' own stream, so whether ads fill never shifts the game's random sequence.
  Random rng{1};
};

std::function<void(bool)>& suspendListener() {
  static auto* fn = new std::function<void(bool)>;
  return *fn;
}

State& state() {
  static State* s = new State;  // outlives every ad object released at exit
  return *s;
}

// Each network gets its own colour so a screenshot tells them apart at a glance.
glm::vec4 networkColour(const std::string& name) {
  if (name == "Audience Network") return {0.16f, 0.40f, 0.86f, 1};
  if (name == "Vireo Ads") return {0.13f, 0.62f, 0.38f, 1};
  if (name == "Chartboost") return {0.85f, 0.45f, 0.12f, 1};
  if (name == "IronSource") return {0.55f, 0.25f, 0.75f, 1};
  return {0.80f, 0.20f, 0.30f, 1};
}

UiRect& rect(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  auto& r = o.addComponent<UiRect>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.size = size;
  return r;
}

Text& label(World& w, SceneObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, float fontSize,
            const glm::vec4& colour) {
  SceneObject& o = w.create(name, &parent);
  rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto& t = o.addComponent<Text>();
  t.fontSize = fontSize;
  t.alignment = TextAlignment::MiddleCenter;
  t.color = colour;
  return t;
}

void buildPlaceholder(State& s, World& w, SceneObject& root) {
  SceneObject& overlay = w.create("Overlay", &root);
  overlay.addComponent<Canvas>().sortOrder = kAdSortOrder;
  // The backdrop takes every touch, so nothing of the game under the ad can be operated.
  SceneObject& backdrop = w.create("Backdrop", &overlay);
  backdrop.addComponent<UiImage>().color = {0.05f, 0.06f, 0.08f, 1};
  SceneObject& panel = w.create("Panel", &overlay);
  rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {820, 440});
  s.panel = &panel.addComponent<UiImage>();
  const glm::vec4 white{1, 1, 1, 1};
  s.title = &label(w, panel, "Title", {0, -130}, {780, 70}, 52, white);
  s.kind = &label(w, panel, "Kind", {0, -60}, {780, 50}, 32, white);
  label(w, panel, "Notice", {0, 0}, {780, 36}, 20, {1, 1, 1, 0.75f}).text = "Test ad - no real advertiser";
  s.countdown = &label(w, panel, "Countdown", {0, 90}, {780, 48}, 30, white);
  Text& reward = label(w, panel, "Reward", {0, 160}, {780, 48}, 32, {1.0f, 0.86f, 0.25f, 1});
  reward.text = "Reward earned!";
  s.rewardLine = &reward.object();

  SceneObject& close = w.create("Close", &overlay);
  rect(close, {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {150, 60});
  close.addComponent<UiImage>().color = {0.92f, 0.92f, 0.92f, 1};
  auto& button = close.addComponent<Button>();
  button.onClick.addListener([] { AdService::closeByPlayer(); });
  Text& x = label(w, close, "Label", {0, 0}, {150, 60}, 26, {0.1f, 0.1f, 0.1f, 1});
  x.text = "Close \xC3\x97";
  x.raycastTarget = false;
  s.closeControl = &close;
  s.overlay = &overlay;
  overlay.setActive(false);
}

void buildBanner(State& s, World& w, SceneObject& root) {
  SceneObject& canvas = w.create("Banner", &root);
  auto& layer = canvas.addComponent<Canvas>();
  layer.sortOrder = kBannerSortOrder;
  layer.reservesTop = kBannerPixels;  // the game's interface makes room for the strip rather than hide under it
  SceneObject& strip = w.create("Strip", &canvas);
  s.strip = &rect(strip, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerPixels});
  strip.addComponent<UiImage>().color = {0.97f, 0.97f, 0.95f, 1};
  SceneObject& text = w.create("Label", &strip);
  auto& t = text.addComponent<Text>();
  t.alignment = TextAlignment::MiddleCenter;
  t.color = {0.15f, 0.15f, 0.2f, 1};
  t.fontSize = 22;
  s.stripLabel = &t;
  s.bannerCanvas = &canvas;
  canvas.setActive(false);
}

void refreshBanner(State& s) {
  SceneObject* canvas = s.bannerCanvas.get();
  if (!canvas) return;
  canvas->setActive(!s.banners.empty());
  if (s.banners.empty()) return;
  if (Text* t = s.stripLabel.get()) t->text = s.banners.back().second + "  |  test banner";
  // The strip is 50 screen pixels high whatever the canvas scale.
  if (UiRect* r = s.strip.get(); r && canvas->getComponent<Canvas>()) {
    const float scale = canvas->getComponent<Canvas>()->scaleFor(Input::screenSize());
    r->size.y = kBannerPixels / std::max(scale, 1e-3f);
    if (Text* t = s.stripLabel.get()) t->fontSize = 22 / std::max(scale, 1e-3f);
  }
}

void finish(AdOutcome outcome) {
  State& s = state();
  if (!s.up) return;
  s.up = false;
  Shown shown = std::move(s.shown);
  if (SceneObject* o = s.overlay.get()) o->setActive(false);
  // Resume the game unless something set its own time scale while the ad was up.
  if (Time::timeScale() == 0.0f) Time::setTimeScale(float(shown.savedTimeScale));
  log::debug("ads: {} {} closed", shown.ad.network, shown.ad.kind);
  if (suspendListener()) suspendListener()(false);
  if (shown.ad.onClosed) shown.ad.onClosed(shown.ad.rewarded ? outcome : AdOutcome::Completed);
}

void advancePlaceholder(State& s) {
  if (!s.up) return;
  const AdBehaviour& b = s.shown.ad.behaviour;
  const double t = AdService::now() - s.shown.shownAt;
  if (s.shown.ad.rewarded && !s.shown.rewardEarned && t + 1e-9 >= b.showSeconds) {
    s.shown.rewardEarned = true;
    if (SceneObject* r = s.rewardLine.get()) r->setActive(true);
    if (s.shown.ad.onRewardEarned) s.shown.ad.onRewardEarned();
  }
  const bool closable = t + 1e-9 >= b.closeAfter;
  if (SceneObject* c = s.closeControl.get()) c->setActive(closable);
  if (Text* c = s.countdown.get()) {
    const int left = int(std::ceil(std::max(0.0, (s.shown.ad.rewarded ? b.showSeconds : b.closeAfter) - t) - 1e-9));
    if (s.shown.ad.rewarded)
      c->text = s.shown.rewardEarned ? "Video finished" : "Reward in " + std::to_string(left) + " s";
    else
      c->text = closable ? "You may close this ad" : "Close in " + std::to_string(left) + " s";
  }
  // Nobody taps in a headless run: the ad closes by itself after its time (a skipped video earlier).
  if (Engine::current().headless()) {
    const bool skip = s.shown.ad.rewarded && b.outcome == AdOutcome::Skipped;
    if (t + 1e-9 >= (skip ? b.skipAt : b.showSeconds)) finish(s.shown.rewardEarned ? AdOutcome::Completed : AdOutcome::Skipped);
  }
}

}  // namespace

void AdService::ensure() {
  State& s = state();
  if (s.anchor) return;
  assert(Engine::exists() && "the ad networks run inside an engine");
  // A new engine: nothing of the previous session survives.
  const uint64_t next = s.session + 1, id = s.nextId;
  s = State{};
  s.session = next;
  s.nextId = id;
  s.rng.reseed(Engine::current().seed() ^ 0xad5eedULL);
  World& w = Engine::current().world();
  SceneObject& root = w.create("AdNetworks");
  w.markPersistent(root);
  root.addComponent<AdKitHost>();
  buildPlaceholder(s, w, root);
  buildBanner(s, w, root);
  s.anchor = &root;
}

bool AdService::live() { return Engine::exists() && bool(state().anchor); }
uint64_t AdService::session() { return live() ? state().session : 0; }
double AdService::now() { return Engine::current().clocks().realTime; }
Random& AdService::random() {
  ensure();
  return state().rng;
}

uint64_t AdService::after(double seconds, std::function<void()> fn) {
  ensure();
  State& s = state();
  const uint64_t id = s.nextId++;
  s.timers.push_back(Timer{now() + std::max(0.0, seconds), id, std::move(fn)});
  return id;
}

void AdService::cancel(uint64_t id) { std::erase_if(state().timers, [id](const Timer& t) { return t.id == id; }); }

void AdService::deliver(Ref<Object> guard, std::function<void()> fn) {
  if (!live()) return;
  const bool guarded = guard.id().generation != 0;
  Engine::current().post([session = state().session, guarded, guard, fn = std::move(fn)] {
    if (AdService::session() != session) return;
    if (guarded && !guard) return;  // the scene or host object that should hear this is gone
    fn();
  });
}

bool AdService::present(AdPresentation ad) {
  ensure();
  State& s = state();
  if (s.up) return false;
  s.up = true;
  s.shown = Shown{std::move(ad), now(), false, Time::timeScale()};
  // An ad in front of the game suspends it as the phone suspends an app that another activity covers.
  Time::setTimeScale(0.0f);
  if (Text* t = s.title.get()) t->text = s.shown.ad.network;
  if (Text* t = s.kind.get()) t->text = s.shown.ad.kind;
  if (UiImage* p = s.panel.get()) p->color = networkColour(s.shown.ad.network);
  if (SceneObject* r = s.rewardLine.get()) r->setActive(false);
  if (SceneObject* o = s.overlay.get()) o->setActive(true);
  log::debug("ads: {} {} shown", s.shown.ad.network, s.shown.ad.kind);
  if (suspendListener()) suspendListener()(true);
  advancePlaceholder(s);
  return true;
}

void AdService::setSuspendListener(std::function<void(bool)> listener) { suspendListener() = std::move(listener); }

bool AdService::presenting() { return live() && state().up; }

const AdPresentation* AdService::presented() { return presenting() ? &state().shown.ad : nullptr; }

bool AdService::closeByPlayer() {
  if (!presenting()) return false;
  State& s = state();
  if (now() - s.shown.shownAt + 1e-9 < s.shown.ad.behaviour.closeAfter) return false;
  finish(s.shown.rewardEarned ? AdOutcome::Completed : AdOutcome::Skipped);
  return true;
}

uint64_t AdService::showBanner(const std::string& network) {
  ensure();
  State& s = state();
  const uint64_t id = s.nextId++;
  s.banners.emplace_back(id, network);
  refreshBanner(s);
  return id;
}

void AdService::hideBanner(uint64_t id) {
  if (!live()) return;
  State& s = state();
  std::erase_if(s.banners, [id](auto& b) { return b.first == id; });
  refreshBanner(s);
}

int AdService::bannersShown() { return live() ? int(state().banners.size()) : 0; }

void AdService::tick() {
  State& s = state();
  const double t = now();
  std::vector<Timer> due;
  for (auto it = s.timers.begin(); it != s.timers.end();) {
    if (it->due <= t + 1e-9) {
      due.push_back(std::move(*it));
      it = s.timers.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (auto& d : due) d.fn();
  advancePlaceholder(s);
  refreshBanner(s);
}

}  // namespace pd
