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

}  // namespace

int RoadAutoplay::run(Engine& engine, int level, uint64_t frames, std::ostream& out, Autoplay::Step step) {
  if (!step) step = [&engine] { engine.frame(); };
  auto& scenes = engine.scenes();
  auto stamp = [&engine] {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << "road: " << engine.clocks().gameTime << " s ";
    return o.str();
  };
  out << stamp() << "starts on scene " << scenes.activeIndex() << " " << AnswerFormat::text(scenes.activeName())
      << ", level " << level << "\n";
  Autoplay::prepareStore(level);

  int lastScene = -2;
  std::string lastPercent;
  double sceneSince = 0, lastTap = -10, back = -1;
  bool played = false, won = false, jumped = false, opened = false, boosted = false;
  for (uint64_t f = 0; f < frames && !engine.quitRequested(); ++f) {
    step();
    const double now = engine.clocks().gameTime;
    const std::string& name = scenes.activeName();
    if (scenes.activeIndex() != lastScene) {
      lastScene = scenes.activeIndex();
      sceneSince = now;
      lastPercent.clear();
      out << stamp() << "scene " << lastScene << " " << AnswerFormat::text(name) << "\n";
      if (name == "Menu" && played) back = now;
    }
    if (back >= 0) {
      // Back from a level the menu covers itself a few seconds, then lands on a page of its own choosing.
      if (now - back < kMenuSettle) continue;
      out << stamp() << "back at the menu, " << menuPage(engine) << " showing\n";
      out.flush();
      return won ? Autoplay::kWon : Autoplay::kNotWon;
    }
    if (name == "Loading" || name == "Loading 1") {
      const std::string percent = textAt(engine, "/Canvas/Percent");
      if (!percent.empty() && percent != lastPercent) {
        if (percent == "0%" || percent == "17%" || percent == "34%" || percent == "51%" || percent == "100%")
          out << stamp() << "loading " << percent << "\n";
        lastPercent = percent;
      }
    } else if (name == "Menu") {
      if (now - sceneSince < 1.0 || now - lastTap < 0.8) continue;  // a moment to look, as a player would
      for (auto& [path, what] : menuSteps(level)) {
        if (tap(engine, path)) {
          out << stamp() << what << "\n";
          lastTap = now;
          break;
        }
      }
    } else if (name == "CutScene") {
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
    } else if (name == Autoplay::kLevelScene && !played) {
      played = true;
      out.flush();
      const uint64_t before = engine.clocks().frame;
      const int status = Autoplay::run(engine, frames - f, out, step);
      f += engine.clocks().frame - before;
      won = status == Autoplay::kWon;
      out << stamp() << "level " << (won ? "won" : "not won") << "\n";
    } else if (name == Autoplay::kLevelScene && played) {
      // The result panel's buttons wait a few seconds; Continue after a win, Home otherwise.
      const char* button = won ? "/Canvas/Panels/Complete/Continue" : "/Canvas/Panels/Failed/Home";
      if (now - lastTap > 1.0 && tap(engine, button)) {
        lastTap = now;
        out << stamp() << (won ? "continue" : "home") << "\n";
      }
    }
    out.flush();
  }
  out << stamp() << "the road did not get back to the menu\n";
  return Autoplay::kNotWon;
}

}  // namespace pd
