// Writes the seeds that cannot be copied from content/: a navigation cache (whole, and without its
// checksum), a store file with a few values, and driver commands against the level.
// Usage: fuzz_seeds CORPUS-FOLDER (one subfolder per target is written).
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/prefs/PrefsStore.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool navSeeds(const fs::path& out) {
  // A small floor with a wall, in tiles, so links between tiles are in the seed too.
  pd::NavGeometry g;
  g.addBox(glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}), {6.0f, 0.5f, 6.0f});
  g.addBox(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 0.0f}), {0.5f, 1.0f, 3.0f});
  pd::NavBuildSettings s;
  s.cellSize = 0.3f;
  s.cellHeight = 0.2f;
  s.tileSize = 24;
  const fs::path dir = out / "navcache-build";
  fs::remove_all(dir);
  if (!pd::NavMeshBuilder::buildCached(g, s, dir)) return false;
  const std::string file = read(dir / pd::NavMeshBuilder::cacheFileName(g.hash(s)));
  fs::remove_all(dir);
  if (file.size() < 8) return false;
  write(out / "navcache_raw" / "seed.bin", file);
  write(out / "navcache_sealed" / "seed.bin", file.substr(0, file.size() - 8));
  return true;
}

bool storeSeed(const fs::path& out) {
  const fs::path dir = out / "store-build";
  fs::remove_all(dir);
  {
    pd::PrefsStore store;
    if (!store.open(dir)) return false;
    store.SetInt("Cash", 1200);
    store.SetFloat("Volume", 0.5f);
    store.SetString("Name", "seed");
    store.close();
  }
  write(out / "store" / "seed.db", read(dir / pd::PrefsStore::kFileName));
  fs::remove_all(dir);
  return true;
}

void driverSeeds(const fs::path& out) {
  const char* lines[] = {
      "field - GameplayController deadCounter",
      "set - GameplayController deadCounter 3",
      "call @TerroristAI Hit 150",
      "field @TerroristAI TerroristAI Health",
      "expect time frame = 1",
      "dump /Canvas",
      "count @TerroristAI",
      "tap /Canvas/HUD/Pause",
      "touch 0 began 100 200",
      "pref get int Cash -1",
      "pref set text Name \"a b\"",
      "set @FPSPlayer FPSPlayer health [1, 2]",
      "frames 2",
      "audio 3",
  };
  int n = 0;
  for (const char* line : lines) write(out / "driver" / ("seed" + std::to_string(n++) + ".txt"), line);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds CORPUS-FOLDER\n";
    return 2;
  }
  const fs::path out = argv[1];
  driverSeeds(out);
  if (!navSeeds(out) || !storeSeed(out)) {
    std::cerr << "fuzz_seeds: cannot build the seeds\n";
    return 1;
  }
  return 0;
}
