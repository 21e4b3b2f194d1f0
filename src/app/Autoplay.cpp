#include "app/Autoplay.h"

#include "engine/automation/AnswerFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

#include <cmath>
#include <ostream>

namespace pd {
namespace {

// Class-wide counters of the scene's component types, "Type.field=value", for the progress line.
std::string counters() {
  std::string out;
  for (const TypeInfo* t : Registry::all())
    for (auto& f : t->staticFields) {
      auto v = f.write();
      if (v.is_number() || v.is_boolean()) out += " " + t->name + "." + f.name + "=" + AnswerFormat::json(v);
    }
  return out;
}

}  // namespace

int Autoplay::run(Engine& engine, uint64_t frames, std::ostream& out) {
  auto& scenes = engine.scenes();
  if (scenes.activeIndex() < 0 && scenes.activeName().empty()) {
    out << "autoplay: no scene loaded\n";
    return 1;
  }
  out << "autoplay: playing scene " << scenes.activeIndex() << " " << AnswerFormat::text(scenes.activeName()) << " for "
      << frames << " frames\n";
  double nextReport = std::floor(engine.clocks().gameTime) + 1;
  uint64_t played = 0;
  for (; played < frames && !engine.quitRequested(); ++played) {
    engine.frame();
    const Clocks& k = engine.clocks();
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
  return 0;
}

}  // namespace pd
