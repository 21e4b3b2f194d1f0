#include "app/SoakAutoplay.h"

#include "app/RoadAutoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/core/PrefKeys.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace pd {
namespace {

// Resident memory in MB, from the kernel's page counts (0 where there is no /proc).
double residentMb() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Open file descriptors of the process (the listing's own one left out); -1 where there is no /proc.
int openFiles() {
  std::error_code ec;
  std::filesystem::directory_iterator it("/proc/self/fd", ec);
  if (ec) return -1;
  int count = 0;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return -1;
    ++count;
  }
  return count - 1;
}

// How many levels the menu offers: its level selection's buttons "Level1", "Level2", ...
int menuLevels(Engine& engine) {
  SceneObject* parent = engine.world().findPath("/Canvas/Menues/LevelSelection/LevelParent");
  if (!parent) return 0;
  const auto& children = parent->children();
  return int(std::count_if(children.begin(), children.end(),
                           [](const SceneObject* c) { return c->name().rfind("Level", 0) == 0; }));
}

// The road's own lines go to a buffer; the soak prints only each trip's last one, or its last `count` when
// it fails (a level played to its time limit prints a line a second).
std::string lastLines(const std::string& text, size_t count) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::string out;
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    out += lines[i] + (count > 1 ? "\n" : "");
  return out;
}

}  // namespace

int SoakAutoplay::run(Engine& engine, int trips, int firstLevel, uint64_t framesPerTrip, std::ostream& out,
                      Autoplay::Step step) {
  if (engine.scenes().activeIndex() < 0) {
    out << "soak: no scene loaded\n";
    return Autoplay::kCannotPlay;
  }
  out.setf(std::ios::fixed);
  out.precision(1);
  out << "soak: " << trips << " trips from level " << firstLevel << ", " << residentMb() << " MB resident, "
      << openFiles() << " open files at the start\n";
  int level = firstLevel, won = 0, stuck = 0;
  double firstMb = 0;
  for (int trip = 1; trip <= trips; ++trip) {
    // The level this trip plays is open, as it would be for a player who got that far.
    pref::TotalLevels.ensure();
    if (pref::TotalLevels.get() <= level) pref::TotalLevels.set(level + 1);
    std::ostringstream road;
    const int status = RoadAutoplay::run(engine, level, framesPerTrip, road, step);
    const bool back = engine.scenes().activeName() == "Menu";
    if (status == Autoplay::kWon) ++won;
    const double mb = residentMb();
    if (trip == 1) firstMb = mb;
    out << "soak: trip " << trip << " level " << level << " " << (status == Autoplay::kWon ? "won" : "not won")
        << ", " << mb << " MB resident, " << openFiles() << " open files, " << engine.world().objectCount()
        << " objects; " << lastLines(road.str(), 1) << "\n";
    out.flush();
    if (!back) {
      // A trip that did not come back (the pilot stuck in a level till its time ran out) is reported, and the
      // soak goes on from the menu: its figures are about the session, not one level.
      ++stuck;
      out << "soak: trip " << trip << " did not get back to the menu; the road's last lines:\n"
          << lastLines(road.str(), 40);
      if (!engine.scenes().loadNow("Menu").empty() || engine.scenes().activeName() != "Menu") {
        out << "soak: the menu cannot be loaded; the soak stops\n";
        return Autoplay::kNotWon;
      }
    }
    const int levels = menuLevels(engine);
    level = levels > 0 ? (level + 1) % levels : level;
  }
  out << "soak: " << trips << " trips, " << won << " won, " << stuck << " sent back to the menu; resident memory "
      << firstMb << " MB after the first, " << residentMb() << " MB after the last\n";
  return stuck == 0 ? Autoplay::kWon : Autoplay::kNotWon;
}

}  // namespace pd
