#pragma once
// The shared benchmark level: a 200 m x 200 m ground with 300 boxes (bench/peer-scene layout).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace pd::bench {

struct PeerLayout {
  struct Box {
    glm::vec3 centre, half;
  };
  std::vector<Box> obstacles;
  std::vector<Box> smallBoxes;
  std::vector<glm::vec2> spawns;
  std::vector<std::pair<glm::vec3, glm::vec3>> firstRays;
  double raySum = 0.0;
  int rayRedraws = 0;
};

inline PeerLayout loadPeerLayoutFrom(std::istream& in) {
  const nlohmann::json j = nlohmann::json::parse(in);
  PeerLayout l;
  for (const auto& o : j.at("obstacles_cx_cz_sx_sy_sz")) {
    const float cx = o[0], cz = o[1], sx = o[2], sy = o[3], sz = o[4];
    l.obstacles.push_back({{cx, sy / 2, cz}, {sx / 2, sy / 2, sz / 2}});
  }
  for (const auto& o : j.at("small_boxes_cx_cz_side")) {
    const float cx = o[0], cz = o[1], s = o[2];
    l.smallBoxes.push_back({{cx, s / 2, cz}, {s / 2, s / 2, s / 2}});
  }
  for (const auto& s : j.at("enemy_spawns_x_z")) l.spawns.emplace_back(s[0].get<float>(), s[1].get<float>());
  for (const auto& r : j.at("rays_first_10_from_to")) {
    l.firstRays.push_back({{r[0], r[1], r[2]}, {r[3], r[4], r[5]}});
  }
  l.raySum = j.at("rays_coordinate_sum");
  l.rayRedraws = j.at("ray_origin_redraws");
  return l;
}

/// Reads layout.json from $PARADROP_PEER_LAYOUT or the shared benchmark folder next to the tree.
inline PeerLayout loadPeerLayout() {
  const char* env = std::getenv("PARADROP_PEER_LAYOUT");
  const std::string path =
      env ? env : std::string(PARADROP_SOURCE_DIR) + "/../shared/bench/peer-scene/layout.json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  return loadPeerLayoutFrom(in);
}

/// Spawns beyond the file's 100, for crowds of 200 and 400: the layout's own generator replayed (its seeded
/// stream through the 300 obstacles and the 100 spawns, which must come out as the file has them) and then
/// continued with the same spawn rule.
inline void extendSpawns(PeerLayout& l, size_t count) {
  if (l.spawns.size() >= count) return;
  uint32_t state = 20240601u;
  auto range = [&state](double a, double b) {
    state = state * 1664525u + 1013904223u;
    return a + (b - a) * (double(state) / 4294967296.0);
  };
  struct Footprint {
    double cx, cz, sx, sz;
  };
  std::vector<Footprint> boxes;
  for (int i = 0; i < 300; ++i) {
    double sx, sz, cx, cz;
    do {
      sx = range(1, 4);
      range(1, 4);  // the height, not needed for footprints
      sz = range(1, 4);
      cx = range(-95, 95);
      cz = range(-95, 95);
    } while (std::abs(std::sqrt(cx * cx + cz * cz) - 30.0) < 0.5 * std::sqrt(sx * sx + sz * sz) + 8.0);
    boxes.push_back({cx, cz, sx, sz});
  }
  std::vector<glm::dvec2> spawns;
  auto blocked = [&](double x, double z) {
    for (const Footprint& b : boxes)
      if (std::abs(x - b.cx) < b.sx / 2 + 1.5 && std::abs(z - b.cz) < b.sz / 2 + 1.5) return true;
    for (const glm::dvec2& s : spawns)
      if ((s.x - x) * (s.x - x) + (s.y - z) * (s.y - z) < 4.0) return true;
    return false;
  };
  while (spawns.size() < count) {
    double x, z;
    do {
      x = range(-95, 95);
      z = range(-95, 95);
    } while (blocked(x, z));
    spawns.push_back({x, z});
    const size_t i = spawns.size() - 1;
    if (i < l.spawns.size()) {
      if (std::abs(float(x) - l.spawns[i].x) > 1e-3f || std::abs(float(z) - l.spawns[i].y) > 1e-3f)
        throw std::runtime_error("the replayed layout stream does not give the file's spawn " + std::to_string(i));
    } else {
      l.spawns.emplace_back(float(x), float(z));
    }
  }
}

/// The ground and the 300 obstacles as navigation geometry.
inline NavGeometry peerGeometry(const PeerLayout& l) {
  NavGeometry g;
  g.addBox(glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}), {100.0f, 0.5f, 100.0f});
  for (const auto& b : l.obstacles) g.addBox(glm::translate(glm::mat4(1.0f), b.centre), b.half);
  return g;
}

/// The Recast settings the peer scene was baked with.
inline NavBuildSettings peerSettings() {
  NavBuildSettings s;  // the defaults are those settings
  s.cellSize = 0.3f;
  s.cellHeight = 0.2f;
  s.agentHeight = 1.8f;
  s.agentRadius = 0.5f;
  s.agentMaxClimb = 0.4f;
  s.agentMaxSlope = 45.0f;
  s.partition = NavPartition::Watershed;
  s.regionMinSize = 8.0f;
  s.regionMergeSize = 20.0f;
  s.edgeMaxLen = 12.0f;
  s.edgeMaxError = 1.3f;
  s.vertsPerPoly = 6;
  s.detailSampleDist = 6.0f;
  s.detailSampleMaxError = 1.0f;
  return s;
}

}  // namespace pd::bench
