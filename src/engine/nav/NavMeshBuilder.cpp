/*
 * Turns level triangles into a Detour navigation mesh, or loads one saved earlier under the same
 * key. A build checks the settings, lays out a tile grid and classifies the triangles once, then
 * takes each tile through voxelising, partitioning into regions, polygon tracing and packing,
 * possibly on several threads. The tile jobs share read-only tables and write to separate output
 * slots; the mesh is put together afterwards on the calling thread. Tile buffers belong to the
 * outputs until the mesh accepts them, so a failure before that must free them. A single tile
 * without walkable ground is no error, but a whole mesh without any is.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pd {
namespace {

// Recast keeps 0 for "not walkable", so navigation area i is stored as i + 1 while voxelising.
constexpr unsigned char kRecastAreaOffset = 1;

// Keeps the first Recast error of one tile, since later ones tend to follow from it;
// `TileJob::run` appends it to the name of the failed step. Each run makes its own context, so
// threads do not share the string.
class BuildContext : public rcContext {
 public:
  // Passing true switches logging on, without which Recast would not call `doLog`.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, len);
  }
};

// One overload per Recast type, because each has its own free function; `RecastPtr` then releases
// them on the early returns of the build steps.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The result of one tile. Null `data` with an empty `error` means the tile has nothing walkable,
// which `assemble` simply skips.
struct TileOutput {
  unsigned char* data = nullptr;  // dtAlloc'd, handed to the mesh
  int size = 0;
  int polys = 0;
  std::string error;
};

// Recast's configuration for one tile: the agent in cells, and the tile's box grown by its border.
rcConfig tileConfig(const NavBuildSettings& s, const float* tileMin, const float* tileMax, int borderSize,
                    int cellsW, int cellsH) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Lengths are rounded against the agent so that the voxel grid does not let it through where it
  // would not fit: height and radius go up, climb goes down. A height of 1.9 with 0.25 cells gives
  // 8, a radius of 0.5 with 0.3 cells gives 2, and a climb of 0.75 with 0.2 cells gives 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLen / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are given as the side of a square and Recast wants an area in cells, so a size of
  // 8 becomes 64.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = std::clamp(s.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
  cfg.tileSize = s.tileSize;
  cfg.borderSize = borderSize;
  cfg.width = cellsW + borderSize * 2;
  cfg.height = cellsH + borderSize * 2;
  // Recast takes 0 as "add no height samples"; distances under 0.9 cells are turned into that
  // instead of sampling more finely than the voxels.
  cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0.0f : s.cellSize * s.detailSampleDist;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  const float borderWorld = static_cast<float>(borderSize) * cfg.cs;
  // The box grows only in x and z, by the same number of cells as `width` and `height` above; the
  // two must agree or the voxels would not line up with the box. The border lets erosion and
  // region building see the ground just outside the tile, and contour tracing leaves it out again.
  cfg.bmin[0] -= borderWorld;
  cfg.bmin[2] -= borderWorld;
  cfg.bmax[0] += borderWorld;
  cfg.bmax[2] += borderWorld;
  return cfg;
}

// Each step below returns the name of what it could not do, or nullptr when it went through.

// Splits the compact voxel field into regions the chosen way.
const char* partition(BuildContext& ctx, const rcConfig& cfg, NavPartition how, rcCompactHeightfield& chf) {
  bool regions = false;
  switch (how) {
    case NavPartition::Watershed:
      // Watershed partitioning floods outward using the distance field, so that has to be built
      // first; the other two methods do without it.
      regions = rcBuildDistanceField(&ctx, chf) &&
                rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      regions = rcBuildLayerRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  return regions ? nullptr : "cannot build regions";
}

// Traces the regions into polygons with their height detail; `pmesh` stays empty when there are none.
const char* polygonise(BuildContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf,
                       RecastPtr<rcPolyMesh>& pmesh, RecastPtr<rcPolyMeshDetail>& dmesh) {
  RecastPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return "cannot trace contours";
  }
  // No contours is a valid outcome, not a failure: `pmesh` stays null and `trace` ends the tile
  // without data.
  if (cset->nconts == 0) return nullptr;
  pmesh.reset(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return "cannot build polygons";
  dmesh.reset(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return "cannot build height detail";
  }
  return nullptr;
}

// Packs the polygons into Detour tile data, with the areas back in navigation numbering.
const char* pack(const NavBuildSettings& s, const rcConfig& cfg, int tx, int ty, rcPolyMesh& pmesh,
                 const rcPolyMeshDetail& dmesh, TileOutput& out) {
  for (int i = 0; i < pmesh.npolys; ++i) {
    // Undoes the offset added in `classifyTriangles`. It cannot drop below zero, because cells
    // with Recast's null area do not become polygons. The flag is the area's bit, so area 3 gets
    // flag 8 and a query can filter by area mask.
    const unsigned char area = static_cast<unsigned char>(pmesh.areas[i] - kRecastAreaOffset);
    pmesh.areas[i] = area;
    pmesh.flags[i] = static_cast<unsigned short>(1u << area);
  }
  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // Detour expects these three in world units, unlike the cell counts in `cfg`.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The bounding volume tree lets Detour find the polygons near a point without testing each one
  // in the tile.
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return "cannot pack the tile";
  out.polys = pmesh.npolys;
  return nullptr;
}

// Voxelises the triangles overlapping one tile and traces them into Detour tile data.
struct TileJob {
  const NavGeometry& geometry;
  const NavBuildSettings& s;
  const std::vector<float>& triMinMax;  // xmin zmin xmax zmax per triangle
  const std::vector<unsigned char>& walkable;  // Recast area per triangle

  TileOutput run(int tx, int ty, const float* tileMin, const float* tileMax, int borderSize,
                 int cellsW, int cellsH) const {
    TileOutput out;
    BuildContext ctx;
    const rcConfig cfg = tileConfig(s, tileMin, tileMax, borderSize, cellsW, cellsH);
    if (const char* failed = trace(ctx, cfg, tx, ty, out)) {
      out.error = std::string(failed) + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    }
    return out;
  }

 private:
  // The whole tile, step by step; a tile with nothing walkable in it ends early with no data.
  const char* trace(BuildContext& ctx, const rcConfig& cfg, int tx, int ty, TileOutput& out) const {
    RecastPtr<rcCompactHeightfield> chf;
    if (const char* failed = voxelise(ctx, cfg, chf)) return failed;
    // No field and no error means that no triangle touches the tile.
    if (!chf) return nullptr;
    if (const char* failed = partition(ctx, cfg, s.partition, *chf)) return failed;
    RecastPtr<rcPolyMesh> pmesh;
    RecastPtr<rcPolyMeshDetail> dmesh;
    if (const char* failed = polygonise(ctx, cfg, *chf, pmesh, dmesh)) return failed;
    // `polygonise` succeeds with a `pmesh` only after it has also built `dmesh`, so passing this
    // test makes it valid to dereference both below.
    if (!pmesh || pmesh->npolys == 0) return nullptr;
    // Detour indexes a tile's vertices with 16 bits and refuses this many; testing here gives a
    // message that tells the user what to change.
    if (pmesh->nverts >= 0xffff) return "tile has too many vertices; use smaller tiles";
    return pack(s, cfg, tx, ty, *pmesh, *dmesh, out);
  }

  // The triangles whose footprint overlaps the tile's box, with their areas.
  void pickTriangles(const rcConfig& cfg, std::vector<int>& picked, std::vector<unsigned char>& pickedAreas) const {
    const int* tris = geometry.indices().data();
    const std::size_t ntris = geometry.triangleCount();
    picked.reserve(ntris * 3);
    for (std::size_t t = 0; t < ntris; ++t) {
      const float* mm = &triMinMax[t * 4];
      // Compares x and z only, against the box with its border. Triangles that merely touch the
      // edge are kept, because the comparisons are strict.
      if (mm[2] < cfg.bmin[0] || mm[0] > cfg.bmax[0] || mm[3] < cfg.bmin[2] || mm[1] > cfg.bmax[2]) {
        continue;
      }
      // Three indices and one area are added together, so the two lists stay in step for the
      // rasteriser. Triangles that cannot be walked on are picked as well, since they still block
      // the space they fill.
      picked.insert(picked.end(), tris + t * 3, tris + t * 3 + 3);
      pickedAreas.push_back(walkable[t]);
    }
  }

  // Rasterises the tile's triangles, filters what the agent cannot stand on and compacts the field,
  // eroded by the agent's radius; `chf` stays empty when no triangle touches the tile.
  const char* voxelise(BuildContext& ctx, const rcConfig& cfg, RecastPtr<rcCompactHeightfield>& chf) const {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
      return "cannot allocate the voxel field";
    }
    std::vector<int> picked;
    std::vector<unsigned char> pickedAreas;
    pickTriangles(cfg, picked, pickedAreas);
    if (picked.empty()) return nullptr;
    const float* verts = geometry.vertices().data();
    const int nverts = static_cast<int>(geometry.vertices().size() / 3);
    if (!rcRasterizeTriangles(&ctx, verts, nverts, picked.data(), pickedAreas.data(),
                              static_cast<int>(pickedAreas.size()), *solid, cfg.walkableClimb)) {
      return "cannot voxelise the geometry";
    }
    // The order matters. The first filter makes low obstacles such as kerbs walkable again when
    // they are within climbing reach of walkable ground, which could undo the ledge filter if it
    // ran later. The last one removes spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
      return "cannot compact the voxel field";
    }
    // The solid field is not needed once compacted; freeing it now lowers peak memory while
    // several tiles are being built at once.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so the finished mesh can treat the agent as
    // a point: wherever its centre may go, its body clears the walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return "cannot erode by the agent radius";
    chf = std::move(compact);
    return nullptr;
  }
};

// Copies the highest set bit into all lower ones and adds one. Decrementing first keeps exact
// powers unchanged: 5 gives 8, and 8 gives 8. The input must be at least 1.
unsigned int nextPow2(unsigned int v) {
  v--;
  v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
  return v + 1;
}

// Base-2 logarithm rounded down, so 8 gives 3; both 0 and 1 give 0.
unsigned int ilog2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

// Returns the first problem found, or an empty string when the settings can be used. Writing the
// tests as `!(x > 0)` also rejects NaN, which would pass a plain `x <= 0`. It has to run before
// the layout, which divides by the cell size.
std::string checkSettings(const NavBuildSettings& s) {
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and height must be positive";
  if (!(s.agentHeight > 0.0f) || s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f) {
    return "agent height must be positive, radius and climb not negative";
  }
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "slope must be in [0, 90)";
  if (s.tileSize < 0 || (s.tileSize > 0 && s.tileSize < 16)) return "tile size must be 0 or at least 16";
  return {};
}


// Which triangles the agent may stand on (their Recast area, or none) and each one's footprint.
struct TriangleTable {
  std::vector<unsigned char> walkable;  // Recast area per triangle
  std::vector<float> triMinMax;         // xmin zmin xmax zmax per triangle
};

// Works out slope and footprint once for the whole level, so the tile jobs only read the results.
// `walkable` starts as the null area, so a triangle has to earn its entry.
TriangleTable classifyTriangles(const NavGeometry& geometry, const NavBuildSettings& s) {
  const std::size_t ntris = geometry.triangleCount();
  const float* v = geometry.vertices().data();
  const int* idx = geometry.indices().data();
  // The normal's y component is the cosine of the slope, so a limit of 60 degrees accepts
  // triangles with a value above about 0.5. As the limit is below 90, the threshold is positive
  // and faces pointing down are rejected.
  const float minUp = std::cos(s.agentMaxSlope / 180.0f * RC_PI);
  TriangleTable table{std::vector<unsigned char>(ntris, RC_NULL_AREA), std::vector<float>(ntris * 4)};
  for (std::size_t t = 0; t < ntris; ++t) {
    const float* a = v + idx[t * 3] * 3;
    const float* b = v + idx[t * 3 + 1] * 3;
    const float* c = v + idx[t * 3 + 2] * 3;
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    const std::uint8_t area = geometry.areas()[t];
    // Testing the length first avoids dividing by zero for a triangle without area.
    if (len > 0.0f && n[1] / len > minUp && area != NavArea::NotWalkable) {
      table.walkable[t] = static_cast<unsigned char>(area + kRecastAreaOffset);
    }
    float* mm = &table.triMinMax[t * 4];
    mm[0] = std::min({a[0], b[0], c[0]});
    mm[1] = std::min({a[2], b[2], c[2]});
    mm[2] = std::max({a[0], b[0], c[0]});
    mm[3] = std::max({a[2], b[2], c[2]});
  }
  return table;
}

// The box the mesh covers, cut into tiles (one tile covering it all when tiling is off).
struct TileGrid {
  float bmin[3]{}, bmax[3]{};
  int gridW = 0, gridH = 0;  // cells over the whole box
  bool tiled = false;
  int tileCells = 0, tilesX = 1, tilesY = 1, border = 0;
  float tileWorld = 0.0f;

  int count() const { return tilesX * tilesY; }

  // Tile i's box and size in cells.
  void tile(int i, float* tmin, float* tmax, int& cellsW, int& cellsH) const {
    rcVcopy(tmin, bmin);
    rcVcopy(tmax, bmax);
    cellsW = gridW;
    cellsH = gridH;
    if (!tiled) return;
    // Tiles are numbered row by row along x: with `tilesX` 4, tile 6 is column 2, row 1.
    // `buildTiles` splits the index the same way, and the two must stay alike because the column
    // and row become the tile's place in the mesh.
    const int tx = i % tilesX, ty = i / tilesX;
    tmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld;
    tmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld;
    // Every tile gets the full size, so those in the last column or row may reach past the box
    // when the grid is not a whole number of tiles. The y range stays that of the whole box.
    tmax[0] = tmin[0] + tileWorld;
    tmax[2] = tmin[2] + tileWorld;
    cellsW = cellsH = tileCells;
  }
};

// The geometry's box, clipped to the settings' bounds when asked; nullopt when the clip leaves nothing.
std::optional<TileGrid> layOutTiles(const NavGeometry& geometry, const NavBuildSettings& s) {
  TileGrid g;
  const glm::vec3 gmin = geometry.boundsMin(), gmax = geometry.boundsMax();
  g.bmin[0] = gmin.x; g.bmin[1] = gmin.y; g.bmin[2] = gmin.z;
  g.bmax[0] = gmax.x; g.bmax[1] = gmax.y; g.bmax[2] = gmax.z;
  if (s.clipToBounds) {
    for (int a = 0; a < 3; ++a) {
      g.bmin[a] = std::max(g.bmin[a], s.boundsMin[a]);
      g.bmax[a] = std::min(g.bmax[a], s.boundsMax[a]);
    }
    // A box without width or depth holds nothing, but one without height is accepted, because a
    // flat floor has equal lower and upper y.
    if (g.bmin[0] >= g.bmax[0] || g.bmin[1] > g.bmax[1] || g.bmin[2] >= g.bmax[2]) return std::nullopt;
  }
  rcCalcGridSize(g.bmin, g.bmax, s.cellSize, &g.gridW, &g.gridH);
  // Recast rounds to the nearest cell, so a strip narrower than half a cell would otherwise come
  // out as 0 cells.
  g.gridW = std::max(g.gridW, 1);
  g.gridH = std::max(g.gridH, 1);
  g.tiled = s.tileSize > 0;
  g.tileCells = g.tiled ? s.tileSize : std::max(g.gridW, g.gridH);
  // Division rounded up, so a partial tile at the end still counts: 130 cells in tiles of 64 give
  // 193 / 64 = 3.
  g.tilesX = g.tiled ? (g.gridW + g.tileCells - 1) / g.tileCells : 1;
  g.tilesY = g.tiled ? (g.gridH + g.tileCells - 1) / g.tileCells : 1;
  // Wide enough for the erosion by the agent's radius plus three spare cells: a radius of 0.5 with
  // 0.25 cells gives 2 + 3 = 5. A single tile has no neighbours to match and needs no border.
  g.border = g.tiled ? static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3 : 0;
  g.tileWorld = static_cast<float>(g.tileCells) * s.cellSize;
  return g;
}

dtNavMeshParams meshParams(const TileGrid& g) {
  dtNavMeshParams params{};
  rcVcopy(params.orig, g.bmin);
  params.tileWidth = g.tiled ? g.tileWorld : (g.bmax[0] - g.bmin[0]);
  params.tileHeight = g.tiled ? g.tileWorld : (g.bmax[2] - g.bmin[2]);
  // Tile and polygon numbers share 22 bits of a Detour reference, so more tiles leave fewer
  // polygons for each. 100 tiles round up to 128, which takes 7 bits and leaves 15, or 32768
  // polygons per tile. The cap of 14 keeps at least 8 bits for polygons.
  const unsigned int tileBits = std::min(ilog2(nextPow2(static_cast<unsigned>(g.count()))), 14u);
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  return params;
}

// Builds every tile, on up to `buildThreads` threads (0: one per core, at most eight).
std::vector<TileOutput> buildTiles(const TileJob& job, const TileGrid& g, int buildThreads) {
  const int tileTotal = g.count();
  std::vector<TileOutput> outputs(tileTotal);
  auto runTile = [&](int i) {
    float tmin[3], tmax[3];
    int cw = 0, chh = 0;
    g.tile(i, tmin, tmax, cw, chh);
    outputs[i] = job.run(i % g.tilesX, i / g.tilesX, tmin, tmax, g.border, cw, chh);
  };
  int threads = buildThreads > 0 ? buildThreads : static_cast<int>(std::min(std::thread::hardware_concurrency(), 8u));
  // `hardware_concurrency` may return 0 when the count is unknown, which the lower limit turns
  // into 1. The upper limit avoids starting threads that would find no tile to build.
  threads = std::clamp(threads, 1, tileTotal);
  if (threads == 1) {
    for (int i = 0; i < tileTotal; ++i) runTile(i);
  } else {
    // Each increment hands out an index once, so a tile is built by one thread and its slot in
    // `outputs` is written without a lock. The vector already has its full size and does not move.
    // Idle threads take the next index, which evens out cheap and costly tiles.
    std::atomic<int> next{0};
    // Declared after `next` so that it is destroyed first: the `jthread` destructors join at the
    // end of this block, before the counter goes away and before `outputs` is returned.
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (int i = next++; i < tileTotal; i = next++) runTile(i);
      });
    }
  }
  return outputs;
}

void freeTiles(std::vector<TileOutput>& outputs) {
  for (TileOutput& o : outputs) {
    dtFree(o.data);
    // Clearing the pointer makes a second call harmless.
    o.data = nullptr;
  }
}

// The first tile's failure, or a tile with more polygons than the mesh can number; empty when all fit.
std::string tileProblem(const std::vector<TileOutput>& outputs, int maxPolys) {
  for (const TileOutput& o : outputs) {
    if (!o.error.empty()) return "navigation build failed: " + o.error;
    // `maxPolys` is the limit for one tile, not for the whole mesh, so each tile is compared on
    // its own.
    if (o.polys > maxPolys) return "navigation build failed: a tile has more polygons than fit; use smaller tiles";
  }
  return {};
}

// Hands the built tiles to a new mesh (which then owns their data); fails when none has a polygon.
NavBuildResult assemble(const NavGeometry& geometry, const NavBuildSettings& s, const dtNavMeshParams& params,
                        std::vector<TileOutput>& outputs) {
  NavBuildResult result;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    freeTiles(outputs);
    result.error = "cannot set up the navigation mesh";
    return result;
  }
  auto data = std::make_shared<NavMeshData>(mesh, geometry.hash(s), s.agentRadius, s.agentHeight, s.agentMaxClimb);
  int polys = 0;
  for (TileOutput& o : outputs) {
    if (!o.data) continue;
    // With this flag the mesh frees the buffer itself, but only once the tile has been accepted.
    // On failure this buffer and the later ones are still ours, so `freeTiles` releases them;
    // those already added were set to null and are not freed twice.
    if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      freeTiles(outputs);
      result.error = "cannot add a tile to the navigation mesh";
      return result;
    }
    o.data = nullptr;  // owned by the mesh now
    polys += o.polys;
  }
  if (polys == 0) {
    result.error = "the geometry has no walkable surface for this agent";
    return result;
  }
  result.mesh = std::move(data);
  return result;
}

}  // namespace

// The key is written as 16 hex digits padded with zeros, so 255 ends in `00ff` and names have
// equal length. With prefix, suffix and terminator that takes 29 of the 40 characters.
std::string NavMeshBuilder::cacheFileName(std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return name;
}

// A null `mesh` in the result marks failure, with the reason in `error`. The settings and
// empty-geometry checks come first because the later steps rely on a positive cell size and at
// least one triangle.
NavBuildResult NavMeshBuilder::build(const NavGeometry& geometry, const NavBuildSettings& s) {
  const auto start = std::chrono::steady_clock::now();
  NavBuildResult result;
  if (std::string bad = checkSettings(s); !bad.empty()) {
    result.error = "bad navigation settings: " + bad;
    return result;
  }
  if (geometry.empty()) {
    result.error = "no geometry to build a navigation mesh from";
    return result;
  }
  const std::optional<TileGrid> grid = layOutTiles(geometry, s);
  if (!grid) {
    result.error = "the navigation bounds hold none of the geometry";
    return result;
  }
  const TriangleTable triangles = classifyTriangles(geometry, s);
  const dtNavMeshParams params = meshParams(*grid);
  std::vector<TileOutput> outputs = buildTiles(TileJob{geometry, s, triangles.triMinMax, triangles.walkable}, *grid, s.buildThreads);
  // Has to come before `assemble`, which skips tiles without data and would therefore turn a
  // failed tile into a silent hole in the mesh.
  if (std::string problem = tileProblem(outputs, params.maxPolys); !problem.empty()) {
    freeTiles(outputs);
    result.error = std::move(problem);
    return result;
  }
  result = assemble(geometry, s, params, outputs);
  if (result.mesh) {
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return result;
}

// The key covers both geometry and settings, so changing either leads to another file name and a
// rebuild instead of an outdated mesh. It is also passed to the loader along with the path.
NavBuildResult NavMeshBuilder::buildCached(const NavGeometry& geometry,
                                           const NavBuildSettings& settings,
                                           const std::filesystem::path& cacheDir) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t key = geometry.hash(settings);
  const std::filesystem::path file = cacheDir / cacheFileName(key);
  NavBuildResult result;
  if (auto cached = NavMeshData::loadOrWarn(file, key)) {
    result.mesh = std::move(cached);
    result.fromCache = true;
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
  }
  result = build(geometry, settings);
  if (result.mesh) {
    std::string error;
    // A cache that cannot be written only costs the next load a rebuild.
    if (!result.mesh->save(file, &error)) result.error = error;
  }
  return result;
}

}  // namespace pd
