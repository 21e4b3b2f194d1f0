/*
 * Runs the simulated ads from one process-wide State holding timers, one full-screen ad and a list
 * of banners. ensure prepares that state and its widgets for the current engine; present puts an
 * ad up and stops game time; tick runs due timers, then moves the shown ad and the banner on.
 * Every ad ends in finish, which resumes the game and reports the outcome. Waiting is measured in
 * real time, because the game's time scale is 0 while an ad is up.
 */
#include "kits/ads/AdService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "kits/ads/AdCreative.h"
#include "kits/ads/AdKitHost.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace pd {

namespace {

constexpr float kBannerPixels = 50.0f;
constexpr int kBannerSortOrder = 900;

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
  // Goes up with each new engine, so work posted under an earlier one can be recognised and
  // dropped.
  uint64_t session = 0;
  // Timers and banners share this sequence, and ensure carries it over, so an id left from an
  // earlier session cannot match a new entry.
  uint64_t nextId = 1;
  Ref<SceneObject> anchor;
  std::vector<Timer> timers;
  bool up = false;
  Shown shown;
  AdCreative::FullScreen fullScreen;
  AdCreative::Banner banner;
  // The last entry is the one on display; hiding it brings back the one before.
  std::vector<std::pair<uint64_t, std::string>> banners;
  // The networks' own stream, so whether ads fill never shifts the game's random sequence.
  Random rng{1};
};

// Kept outside State so that the reset in ensure does not lose the listener.
std::function<void(bool)>& suspendListener() {
  static auto* fn = new std::function<void(bool)>;
  return *fn;
}

State& state() {
  static State* s = new State;  // outlives every ad object released at exit
  return *s;
}

void refreshBanner(State& s) {
  SceneObject* canvas = s.banner.canvas.get();
  if (!canvas) return;
  canvas->setActive(!s.banners.empty());
  if (s.banners.empty()) return;
  // The strip is 50 screen pixels high whatever the canvas scale.
  const Canvas* layer = canvas->getComponent<Canvas>();
  const float scale = layer ? layer->scaleFor(Input::screenSize()) : 1.0f;
  // At a canvas scale of 2 the strip is 25 units high, which is 50 pixels. The lower bound keeps a
  // scale of 0 from dividing by zero.
  if (UiRect* r = s.banner.strip.get()) r->size.y = kBannerPixels / std::max(scale, 1e-3f);
  AdCreative::dress(s.banner, s.banners.back().second, scale);
}

void finish(AdOutcome outcome) {
  State& s = state();
  if (!s.up) return;
  // The ad is marked as down and moved out of the state before any callback runs, so onClosed may
  // present another ad at once without disturbing this one.
  s.up = false;
  Shown shown = std::move(s.shown);
  if (SceneObject* o = s.fullScreen.overlay.get()) o->setActive(false);
  // Resume the game unless something set its own time scale while the ad was up.
  if (Time::timeScale() == 0.0f) Time::setTimeScale(float(shown.savedTimeScale));
  log::debug("ads: {} {} closed", shown.ad.network, shown.ad.kind);
  if (suspendListener()) suspendListener()(false);
  // Only rewarded ads report how they ended; others report Completed. By now game time and the
  // suspend listener have been dealt with.
  if (shown.ad.onClosed) shown.ad.onClosed(shown.ad.rewarded ? outcome : AdOutcome::Completed);
}

void advancePlaceholder(State& s) {
  if (!s.up) return;
  const AdBehaviour& b = s.shown.ad.behaviour;
  const double t = AdService::now() - s.shown.shownAt;
  // The flag goes up before the callback, so the reward is reported once per ad. The small
  // tolerance keeps clock rounding from delaying it by a frame.
  if (s.shown.ad.rewarded && !s.shown.rewardEarned && t + 1e-9 >= b.showSeconds) {
    s.shown.rewardEarned = true;
    if (SceneObject* r = s.fullScreen.rewardLine.get()) r->setActive(true);
    if (s.shown.ad.onRewardEarned) s.shown.ad.onRewardEarned();
  }
  const bool closable = t + 1e-9 >= b.closeAfter;
  AdCreative::FullScreen& v = s.fullScreen;
  if (SceneObject* c = v.closeControl.get()) c->setActive(closable);
  // A rewarded video counts down to its reward, any other ad to its close control. With a wait of
  // 5 and 3.2 seconds gone, 1.8 remain: the label shows 2 and the ring is 64 percent full.
  const double wait = s.shown.ad.rewarded ? b.showSeconds : b.closeAfter;
  const int left = int(std::ceil(std::max(0.0, wait - t) - 1e-9));
  const bool waited = s.shown.ad.rewarded ? s.shown.rewardEarned : closable;
  // closeAfter may be 0, in which case the ring is simply full and nothing is divided by zero.
  AdCreative::countdown(v, wait > 0 ? float(std::min(1.0, t / wait)) : 1.0f, left, waited);
  if (Text* c = v.countdown.get()) {
    if (s.shown.ad.rewarded)
      c->text = s.shown.rewardEarned ? "Video finished" : "Reward in " + std::to_string(left) + " s";
    else
      c->text = closable ? "You may close this ad" : "Close in " + std::to_string(left) + " s";
  }
  // Nobody taps in a headless run: the ad closes by itself after its time (a skipped video earlier).
  if (Engine::current().headless()) {
    const bool skip = s.shown.ad.rewarded && b.outcome == AdOutcome::Skipped;
    // With skipAt 2 and showSeconds 5 a skipped video closes before its reward is earned, and so
    // ends as Skipped.
    if (t + 1e-9 >= (skip ? b.skipAt : b.showSeconds)) finish(s.shown.rewardEarned ? AdOutcome::Completed : AdOutcome::Skipped);
  }
}

}  // namespace

void AdService::ensure() {
  State& s = state();
  // The anchor is empty on first use and again once the object it points to is gone.
  if (s.anchor) return;
  assert(Engine::exists() && "the ad networks run inside an engine");
  // A new engine: nothing of the previous session survives.
  const uint64_t next = s.session + 1, id = s.nextId;
  s = State{};
  s.session = next;
  s.nextId = id;
  // The stream follows from the engine's seed, so runs with the same seed draw the same ad luck.
  s.rng.reseed(Engine::current().seed() ^ 0xad5eedULL);
  World& w = Engine::current().world();
  SceneObject& root = w.create("AdNetworks");
  w.markPersistent(root);
  root.addComponent<AdKitHost>();
  s.fullScreen = AdCreative::buildFullScreen(w, root);
  s.banner = AdCreative::buildBanner(w, root, kBannerSortOrder, kBannerPixels);
  // Set last, so live() is true only once the widgets exist.
  s.anchor = &root;
}

bool AdService::live() { return Engine::exists() && bool(state().anchor); }
uint64_t AdService::session() { return live() ? state().session : 0; }
double AdService::now() { return Engine::current().clocks().realTime; }
Random& AdService::random() {
  ensure();
  return state().rng;
}

// A negative delay counts as 0, and even then `fn` waits for a tick rather than running inside
// this call.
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
  // Noted now because later an absent guard and a destroyed one would both test as false, and only
  // the second should stop the delivery.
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
  // One full-screen ad at a time: a refused ad is dropped and none of its callbacks run.
  if (s.up) return false;
  s.up = true;
  // The time scale must be saved before the next step sets it to 0, or there would be nothing to
  // restore.
  s.shown = Shown{std::move(ad), now(), false, Time::timeScale()};
  // An ad in front of the game suspends it as the phone suspends an app that another activity covers.
  Time::setTimeScale(0.0f);
  AdCreative::dress(s.fullScreen, s.shown.ad.network, s.shown.ad.kind);
  if (SceneObject* r = s.fullScreen.rewardLine.get()) r->setActive(false);
  if (SceneObject* o = s.fullScreen.overlay.get()) o->setActive(true);
  log::debug("ads: {} {} shown", s.shown.ad.network, s.shown.ad.kind);
  if (suspendListener()) suspendListener()(true);
  // Sets the close control and countdown for this ad straight away, so the last ad's state is not
  // seen until the next tick.
  advancePlaceholder(s);
  return true;
}

void AdService::setSuspendListener(std::function<void(bool)> listener) { suspendListener() = std::move(listener); }

bool AdService::presenting() { return live() && state().up; }

const AdPresentation* AdService::presented() { return presenting() ? &state().shown.ad : nullptr; }

bool AdService::closeByPlayer() {
  if (!presenting()) return false;
  State& s = state();
  // Checked here as well as on the button, because AdKitHost::closeAd arrives without a visible
  // control.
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
  // Due timers leave the list before any of them runs, since a callback may add or cancel timers
  // and so change the list. One added by a callback waits for a later tick.
  std::vector<Timer> due;
  for (auto it = s.timers.begin(); it != s.timers.end();) {
    if (it->due <= t + 1e-9) {
      due.push_back(std::move(*it));
      it = s.timers.erase(it);
    } else {
      ++it;
    }
  }
  // The stable sort keeps timers due at the same moment in the order they were added.
  std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (auto& d : due) d.fn();
  advancePlaceholder(s);
  // Repeated each tick so the strip keeps its pixel height when the screen size changes.
  refreshBanner(s);
}

}  // namespace pd
