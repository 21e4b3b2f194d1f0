#include "app/RoadAutoplay.h"

#include "engine/automation/AnswerFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "kits/controls/ControlButton.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace pd {
namespace {

SceneObject* shownAt(Engine& engine, const std::string& path) {
  SceneObject* o = engine.world().findPath(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

// Taps a button the way a finger does, if a player could tap it now: shown, not faded out, taking input.
bool tap(Engine& engine, const std::string& path) {
  SceneObject* o = shownAt(engine, path);
  if (!o) return false;
  if (const GroupState g = GroupState::of(*o); !g.interactable || g.alpha < 0.5f) return false;
  if (auto* b = o->getComponent<Button>(); b && b->interactable) {
    b->Press();
    b->Release();
    return true;
  }
  return false;
}

bool hold(Engine& engine, const std::string& path, bool down) {
  SceneObject* o = shownAt(engine, path);
  auto* c = o ? o->getComponent<ControlButton>() : nullptr;
  if (!c) return false;
  if (down) c->Press();
  else c->Release();
  return true;
}

std::string textAt(Engine& engine, const std::string& path) {
  SceneObject* o = shownAt(engine, path);
  auto* t = o ? o->getComponent<Text>() : nullptr;
  return t ? t->text : "";
}

// The menu's way to a level, deepest step first: tap the level itself once it shows, else the step before it.
std::vector<std::pair<std::string, std::string>> menuSteps(int level) {
  const std::string levels = "/Canvas/Menues/LevelSelection/LevelParent/Level" + std::to_string(level + 1);
  return {{levels, "tapped level " + std::to_string(level)},
          {"/Canvas/Menues/Mission1LevelSelection/LevelsBtn", "opened the level selection"},
          {"/Canvas/Menues/Missions/Mission1/GoBtn", "chose the first mission"},
          {"/Canvas/Menues/MainMenu/PlayBtn", "tapped PLAY"}};
}

// Seconds the autoplay waits on the menu after the level before saying which page it shows.
constexpr double kMenuSettle = 8.0;

// Which of the menu's pages shows, for the last line.
std::string menuPage(Engine& engine) {
  SceneObject* pages = engine.world().findPath("/Canvas/Menues");
  if (!pages) return "main page";
  std::string shown = "no panel";
  for (SceneObject* p : pages->children())  // the last one shown and not faded out is on top
    if (p->activeInHierarchy() && GroupState::of(*p).alpha >= 0.5f) shown = "\"" + p->name() + "\" panel";
  return shown;
}

// One trip along the road: what it has seen and done so far, and what it does on each kind of scene.
struct Road {
  Road(Engine& e, std::ostream& o, int l) : engine(e), out(o), level(l) {}

  Engine& engine;
  std::ostream& out;
  int level;
  int lastScene = -2;
  std::string lastPercent;
  double sceneSince = 0, lastTap = -10, back = -1;
  bool played = false, won = false, jumped = false, opened = false, boosted = false;

  std::string stamp() const {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << "road: " << engine.clocks().gameTime << " s ";
    return o.str();
  }

  void sceneChanged(double now) {
    const auto& scenes = engine.scenes();
    lastScene = scenes.activeIndex();
    sceneSince = now;
    lastPercent.clear();
    out << stamp() << "scene " << lastScene << " " << AnswerFormat::text(scenes.activeName()) << "\n";
    if (scenes.activeName() == "Menu" && played) back = now;
  }

  void loading() {
    const std::string percent = textAt(engine, "/Canvas/Percent");
    if (percent.empty() || percent == lastPercent) return;
    if (percent == "0%" || percent == "17%" || percent == "34%" || percent == "51%" || percent == "100%")
      out << stamp() << "loading " << percent << "\n";
    lastPercent = percent;
  }

  void menu(double now) {
    if (now - sceneSince < 1.0 || now - lastTap < 0.8) return;  // a moment to look, as a player would
    for (auto& [path, what] : menuSteps(level)) {
      if (tap(engine, path)) {
        out << stamp() << what << "\n";
        lastTap = now;
        return;
      }
    }
  }

  void cutScene(double now) {
    if (!jumped && tap(engine, "/Canvas/Jump")) {
      jumped = true;
      lastTap = now;
      out << stamp() << "jump\n";
    } else if (jumped && !opened && now - lastTap > 3.0 && tap(engine, "/Canvas/OpenParachute")) {
      opened = true;
      lastTap = now;
      out << stamp() << "parachute open\n";
    } else if (opened && !boosted && hold(engine, "/Canvas/Boost", true)) {
      boosted = true;
      out << stamp() << "holding boost\n";
    } else if (shownAt(engine, "/Canvas/Landed") && now - lastTap > 1.0 && tap(engine, "/Canvas/Landed/Continue")) {
      lastTap = now;
      out << stamp() << "landed, continue\n";
    }
  }

  // Plays the level with the automatic player; returns the frames it took.
  uint64_t playLevel(uint64_t frames, const Autoplay::Step& step) {
    played = true;
    out.flush();
    const uint64_t before = engine.clocks().frame;
    won = Autoplay::run(engine, frames, out, step) == Autoplay::kWon;
    out << stamp() << "level " << (won ? "won" : "not won") << "\n";
    return engine.clocks().frame - before;
  }

  void resultPanel(double now) {
    // The result panel's buttons wait a few seconds; Continue after a win, Home otherwise.
    const char* button = won ? "/Canvas/Panels/Complete/Continue" : "/Canvas/Panels/Failed/Home";
    if (now - lastTap > 1.0 && tap(engine, button)) {
      lastTap = now;
      out << stamp() << (won ? "continue" : "home") << "\n";
    }
  }
};

}  // namespace

int RoadAutoplay::run(Engine& engine, int level, uint64_t frames, std::ostream& out, Autoplay::Step step) {
  if (!step) step = [&engine] { engine.frame(); };
  auto& scenes = engine.scenes();
  Road road{engine, out, level};
  out << road.stamp() << "starts on scene " << scenes.activeIndex() << " " << AnswerFormat::text(scenes.activeName())
      << ", level " << level << "\n";
  Autoplay::prepareStore(level);

  for (uint64_t f = 0; f < frames && !engine.quitRequested(); ++f) {
    step();
    const double now = engine.clocks().gameTime;
    const std::string& name = scenes.activeName();
    if (scenes.activeIndex() != road.lastScene) road.sceneChanged(now);
    if (road.back >= 0) {
      // Back from a level the menu covers itself a few seconds, then lands on a page of its own choosing.
      if (now - road.back < kMenuSettle) continue;
      out << road.stamp() << "back at the menu, " << menuPage(engine) << " showing\n";
      out.flush();
      return road.won ? Autoplay::kWon : Autoplay::kNotWon;
    }
    if (name == "Loading" || name == "Loading 1") road.loading();
    else if (name == "Menu") road.menu(now);
    else if (name == "CutScene") road.cutScene(now);
    else if (name == Autoplay::kLevelScene && !road.played) f += road.playLevel(frames - f, step);
    else if (name == Autoplay::kLevelScene) road.resultPanel(now);
    out.flush();
  }
  out << road.stamp() << "the road did not get back to the menu\n";
  return Autoplay::kNotWon;
}

}  // namespace pd
