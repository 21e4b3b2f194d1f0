/*
 * Plays the loaded scene without a person and writes its progress as text lines. run() looks at
 * the active scene: the level scene goes to playLevel(), which has an AutoPilot work the controls
 * and watches for a win or a loss, while other scenes go to watch(), which just lets frames pass
 * and reports once per game second. Both advance the game only through the `step` function, so the
 * caller decides what a frame involves. playLevel() takes a Standing after each frame and compares
 * it with the one before to find kills, hits and state changes; the last one recorded also feeds
 * the closing summary.
 */
#include "app/Autoplay.h"
#include "game/core/PrefKeys.h"

#include "app/AutoPilot.h"
#include "engine/automation/AnswerFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/combat/TerroristAI.h"
#include "game/mission/GameManager.h"
#include "game/mission/GameplayController.h"
#include "kits/character/FPSPlayer.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace pd {
namespace {

// Class-wide counters of the scene's component types, "Type.field=value", for the progress line.
std::string counters() {
  std::string out;
  for (const TypeInfo* t : Registry::all())
    for (auto& f : t->staticFields) {
      // Each entry starts with a space, so the caller can append the whole string straight after
      // its own text.
      auto v = f.write();
      if (v.is_number() || v.is_boolean()) out += " " + t->name + "." + f.name + "=" + AnswerFormat::json(v);
    }
  return out;
}

// What a player sees of the level at a moment.
struct Standing {
  int level = 0;
  int kills = 0;
  int alive = 0;
  int health = 0;
  int cash = 0;
  GameState state = GameState::Gameplay;
  bool operator==(const Standing&) const = default;
};

Standing standing(Engine& engine, const GameManager& game) {
  Standing s;
  // Without a controller or a player in the scene, the level or health simply stays 0.
  if (auto* c = engine.world().findComponent<GameplayController>()) s.level = c->SelectedLevel;
  s.kills = TerroristAI::Mykills;
  // The progress lines print this counter as the number alive.
  s.alive = GameplayController::deadCounter;
  // Rounded up, so 0.3 health left shows as 1 and not as dead. A drop from 57.9 to 57.2 stays 58
  // and gives no "hit" line.
  if (auto* p = engine.world().findComponent<FPSPlayer>()) s.health = int(std::ceil(p->health));
  s.cash = pref::TotalCash.get();
  s.state = game.gameState;
  return s;
}

// Game time as a player reads it off a stopwatch, "12.35".
std::string clock(double seconds) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(2);
  o << seconds;
  return o.str();
}

std::string describe(const Standing& s) {
  std::ostringstream o;
  o << "level " << s.level << ", kills " << s.kills << ", alive " << s.alive << ", health " << s.health << ", cash "
    << s.cash;
  return o.str();
}

const char* stateName(GameState s) {
  switch (s) {
    case GameState::Gameplay: return "Gameplay";
    case GameState::Paused: return "Paused";
    case GameState::Failed: return "Failed";
    case GameState::Completed: return "Completed";
  }
  // Reached only by a value outside the four states.
  return "?";
}

bool shown(Engine& engine, const char* path) {
  SceneObject* o = engine.world().findPath(path);
  return o && o->activeInHierarchy();
}

// Clicks a button the way a finger does, if it can be clicked now.
bool click(Engine& engine, const char* path) {
  SceneObject* o = engine.world().findPath(path);
  Button* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
  // False tells the caller that nothing was pressed, so it can try again on a later frame.
  if (!b || !b->interactable) return false;
  b->Press();
  b->Release();
  return true;
}

}  // namespace

// The level travels through the preferences, as run() takes no level number; set it before the
// level scene reads SelectedLevel.
void Autoplay::prepareStore(int level) {
  pref::TotalLevels.ensure();
  pref::TotalCash.ensure();
  pref::SelectedLevel.set(level);
}

int Autoplay::run(Engine& engine, uint64_t frames, std::ostream& out, Step step) {
  // Each call must advance the engine by one frame, because the loops below count calls as frames.
  if (!step) step = [&engine] { engine.frame(); };
  auto& scenes = engine.scenes();
  // A scene with a name but no build index still counts as loaded; only the lack of both means
  // there is nothing to play.
  if (scenes.activeIndex() < 0 && scenes.activeName().empty()) {
    out << "autoplay: no scene loaded\n";
    return kCannotPlay;
  }
  return scenes.activeName() == kLevelScene ? playLevel(engine, frames, out, step) : watch(engine, frames, out, step);
}

int Autoplay::watch(Engine& engine, uint64_t frames, std::ostream& out, const Step& step) {
  auto& scenes = engine.scenes();
  out << "autoplay: playing scene " << scenes.activeIndex() << " " << AnswerFormat::text(scenes.activeName()) << " for "
      << frames << " frames\n";
  // The next whole second: starting at 12.4 s, the first report is due at 13.
  double nextReport = std::floor(engine.clocks().gameTime) + 1;
  uint64_t played = 0;
  for (; played < frames && !engine.quitRequested(); ++played) {
    step();
    const Clocks& k = engine.clocks();
    // Sums of fixed steps can land a hair below a whole second; the small allowance keeps such a
    // report from slipping by a frame. The last frame of the count reports even between seconds.
    if (k.gameTime + 1e-9 >= nextReport || played + 1 == frames) {
      nextReport = std::floor(k.gameTime + 1e-9) + 1;
      out << "autoplay: " << AnswerFormat::seconds(k.gameTime) << " s, frame " << k.frame << ", scene "
          << scenes.activeIndex() << " " << AnswerFormat::text(scenes.activeName()) << ", "
          << engine.world().objectCount() << " objects, " << engine.world().liveComponentCount()
          << " live components" << counters() << "\n";
      out.flush();
    }
  }
  out << "autoplay: done after " << played << " frames" << (engine.quitRequested() ? " (the game quit)" : "") << "\n";
  // Watching has no win or loss, so a quit by the game also ends with this status.
  return kWon;
}

int Autoplay::playLevel(Engine& engine, uint64_t frames, std::ostream& out, const Step& step) {
  auto& scenes = engine.scenes();
  // A pilot left from an earlier level is used again; a second one would work the same controls in
  // the same frame.
  AutoPilot* pilot = engine.system<AutoPilot>();
  if (!pilot) pilot = &engine.addSystem(std::make_unique<AutoPilot>(engine));
  const int sceneIndex = scenes.activeIndex();
  out << "autoplay: playing scene " << sceneIndex << " " << AnswerFormat::text(scenes.activeName()) << " for at most "
      << frames << " frames\n";

  auto stamp = [&engine] { return "autoplay: " + clock(engine.clocks().gameTime) + " s "; };
  Standing last;
  // Captures `last` by reference, so the summary shows the latest snapshot stored when it is
  // called, not the one at this point.
  auto finish = [&](uint64_t played, const char* why, int status) {
    // One line a table of many runs can be built from.
    out << "autoplay: summary level " << last.level << ", result " << why << ", time "
        << clock(engine.clocks().gameTime) << " s, kills " << last.kills << ", health " << last.health << "\n";
    out << "autoplay: done after " << played << " frames (" << why << ")\n";
    out.flush();
    return status;
  };

  bool started = false;
  // Starts from 1 whatever the clock says: at 12.4 s the first report follows the first frame, and
  // the next is due at 13.
  double nextReport = 1;
  std::string lastTarget;
  uint64_t played = 0;
  for (; played < frames && !engine.quitRequested(); ++played) {
    // The objective panel waits for its close button, as it does for a player.
    if (shown(engine, "/Canvas/Panels/Objective") && click(engine, "/Canvas/Panels/Objective/Close"))
      out << stamp() << "closed the objective panel\n";
    step();

    // Checked before the level's objects are looked up, since those lookups would now describe
    // another scene. The summary keeps the standing from the frame before.
    if (scenes.activeIndex() != sceneIndex) {
      out << stamp() << "the level scene was left for scene " << scenes.activeIndex() << "\n";
      // The loop has not yet counted the step just taken, hence the + 1 here and in the other
      // exits inside the loop.
      return finish(played + 1, "scene left", kCannotPlay);
    }
    GameManager* game = GameManager::instance();
    if (!game || !engine.world().findComponent<FPSPlayer>()) {
      out << "autoplay: the level scene has no " << (game ? "player" : "game manager") << "\n";
      return finish(played + 1, "cannot play", kCannotPlay);
    }
    const Standing now = standing(engine, *game);
    // The first snapshot only sets the baseline; compared with the empty Standing, kills already
    // counted would print as a new kill.
    if (!started) {
      out << stamp() << "level " << now.level << " starts: needs " << game->totalTarget << " kills, "
          << describe(now) << "\n";
      started = true;
    } else {
      // One line per frame however many fell: going from 2 kills to 4 prints once, with the new
      // total. Health that rises prints nothing.
      if (now.kills > last.kills) out << stamp() << "kill: " << describe(now) << "\n";
      if (now.health < last.health) out << stamp() << "hit: " << describe(now) << "\n";
      if (now.state != last.state) out << stamp() << "state " << stateName(now.state) << ": " << describe(now) << "\n";
    }
    std::string target;
    if (TerroristAI* t = pilot->target().get()) target = t->object().name();
    if (target != lastTarget && !target.empty()) out << stamp() << "going after " << target << "\n";
    // Stored even when empty, so taking up the same terrorist again after a gap is announced
    // again.
    lastTarget = target;
    // After the comparisons above, which need the previous frame, and before the exits below,
    // whose summary must show this one.
    last = now;

    if (engine.clocks().gameTime + 1e-9 >= nextReport) {
      nextReport = std::floor(engine.clocks().gameTime + 1e-9) + 1;
      out << stamp() << describe(now);
      if (!target.empty()) {
        out << ", after " << target << " " << clock(pilot->targetDistance()) << " m away"
            << (pilot->onTarget() ? ", on target" : "");
      }
      out << "\n";
    }
    out.flush();

    // The state alone does not end the run: frames go on until the panel is up, as a player would
    // see it. A loss below waits in the same way.
    if (now.state == GameState::Completed && shown(engine, "/Canvas/Panels/Complete")) {
      out << "autoplay: level complete, reward " << game->currentLevel.getReward() << ", TotalCash " << now.cash
          << "\n";
      return finish(played + 1, "won", kWon);
    }
    if (now.state == GameState::Failed && shown(engine, "/Canvas/Panels/Failed")) {
      out << "autoplay: level failed, " << describe(now) << "\n";
      return finish(played + 1, "lost", kNotWon);
    }
  }
  out << "autoplay: no result: " << describe(last) << "\n";
  // No + 1 here, as the loop has already counted its last frame.
  return finish(played, engine.quitRequested() ? "the game quit" : "time limit", kNotWon);
}

}  // namespace pd
