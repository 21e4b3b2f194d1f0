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
#include <thread>
#include <vector>

namespace pd {
namespace {

// Recast keeps 0 for "not walkable", so navigation area i is stored as i + 1 while voxelising.
constexpr unsigned char kRecastAreaOffset = 1;

class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, len);
  }
};

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

struct TileOutput {
  unsigned char* data = nullptr;  // dtAlloc'd, handed to the mesh
  int size = 0;
  int polys = 0;
  std::string error;
};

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
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLen / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = std::clamp(s.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
    cfg.tileSize = s.tileSize;
    cfg.borderSize = borderSize;
    cfg.width = cellsW + borderSize * 2;
    cfg.height = cellsH + borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0.0f : s.cellSize * s.detailSampleDist;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    cfg.bmin[0] -= borderSize * cfg.cs;
    cfg.bmin[2] -= borderSize * cfg.cs;
    cfg.bmax[0] += borderSize * cfg.cs;
    cfg.bmax[2] += borderSize * cfg.cs;

    auto fail = [&](const char* step) {
      out.error = std::string(step) + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
      return std::move(out);
    };

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
      return fail("cannot allocate the voxel field");
    }
    const float* verts = geometry.vertices().data();
    const int nverts = static_cast<int>(geometry.vertices().size() / 3);
    const int* tris = geometry.indices().data();
    const std::size_t ntris = geometry.triangleCount();
    std::vector<int> picked;
    std::vector<unsigned char> pickedAreas;
    picked.reserve(ntris * 3);
    for (std::size_t t = 0; t < ntris; ++t) {
      const float* mm = &triMinMax[t * 4];
      if (mm[2] < cfg.bmin[0] || mm[0] > cfg.bmax[0] || mm[3] < cfg.bmin[2] || mm[1] > cfg.bmax[2]) {
        continue;
      }
      picked.insert(picked.end(), tris + t * 3, tris + t * 3 + 3);
      pickedAreas.push_back(walkable[t]);
    }
    if (picked.empty()) return out;  // nothing in this tile
    if (!rcRasterizeTriangles(&ctx, verts, nverts, picked.data(), pickedAreas.data(),
                              static_cast<int>(pickedAreas.size()), *solid, cfg.walkableClimb)) {
      return fail("cannot voxelise the geometry");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
      return fail("cannot compact the voxel field");
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("cannot erode by the agent radius");

    bool regions = false;
    switch (s.partition) {
      case NavPartition::Watershed:
        regions = rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
      case NavPartition::Monotone:
        regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                         cfg.mergeRegionArea);
        break;
      case NavPartition::Layers:
        regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
        break;
    }
    if (!regions) return fail("cannot build regions");

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
      return fail("cannot trace contours");
    }
    if (cset->nconts == 0) return out;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
      return fail("cannot build polygons");
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
      return fail("cannot build height detail");
    }
    if (pmesh->npolys == 0) return out;
    if (pmesh->nverts >= 0xffff) return fail("tile has too many vertices; use smaller tiles");

    for (int i = 0; i < pmesh->npolys; ++i) {
      const unsigned char area = static_cast<unsigned char>(pmesh->areas[i] - kRecastAreaOffset);
      pmesh->areas[i] = area;
      pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("cannot pack the tile");
    out.polys = pmesh->npolys;
    return out;
  }
};

unsigned int nextPow2(unsigned int v) {
  v--;
  v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
  return v + 1;
}

unsigned int ilog2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

std::string checkSettings(const NavBuildSettings& s) {
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and height must be positive";
  if (!(s.agentHeight > 0.0f) || s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f) {
    return "agent height must be positive, radius and climb not negative";
  }
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "slope must be in [0, 90)";
  if (s.tileSize < 0 || (s.tileSize > 0 && s.tileSize < 16)) return "tile size must be 0 or at least 16";
  return {};
}

}  // namespace

std::string NavMeshBuilder::cacheFileName(std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return name;
}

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

  // Slope test and area per triangle, shared by every tile.
  const std::size_t ntris = geometry.triangleCount();
  const float* v = geometry.vertices().data();
  const int* idx = geometry.indices().data();
  const float minUp = std::cos(s.agentMaxSlope / 180.0f * RC_PI);
  std::vector<unsigned char> walkable(ntris, RC_NULL_AREA);
  std::vector<float> triMinMax(ntris * 4);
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
    if (len > 0.0f && n[1] / len > minUp && area != NavArea::NotWalkable) {
      walkable[t] = static_cast<unsigned char>(area + kRecastAreaOffset);
    }
    triMinMax[t * 4 + 0] = std::min({a[0], b[0], c[0]});
    triMinMax[t * 4 + 1] = std::min({a[2], b[2], c[2]});
    triMinMax[t * 4 + 2] = std::max({a[0], b[0], c[0]});
    triMinMax[t * 4 + 3] = std::max({a[2], b[2], c[2]});
  }

  float bmin[3], bmax[3];
  const glm::vec3 gmin = geometry.boundsMin(), gmax = geometry.boundsMax();
  bmin[0] = gmin.x; bmin[1] = gmin.y; bmin[2] = gmin.z;
  bmax[0] = gmax.x; bmax[1] = gmax.y; bmax[2] = gmax.z;
  if (s.clipToBounds) {
    for (int a = 0; a < 3; ++a) {
      bmin[a] = std::max(bmin[a], s.boundsMin[a]);
      bmax[a] = std::min(bmax[a], s.boundsMax[a]);
    }
    if (bmin[0] >= bmax[0] || bmin[1] > bmax[1] || bmin[2] >= bmax[2]) {
      result.error = "the navigation bounds hold none of the geometry";
      return result;
    }
  }
  int gridW = 0, gridH = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gridW, &gridH);
  gridW = std::max(gridW, 1);
  gridH = std::max(gridH, 1);

  const bool tiled = s.tileSize > 0;
  const int tileCells = tiled ? s.tileSize : std::max(gridW, gridH);
  const int tilesX = tiled ? (gridW + tileCells - 1) / tileCells : 1;
  const int tilesY = tiled ? (gridH + tileCells - 1) / tileCells : 1;
  const int border = tiled ? static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3 : 0;
  const float tileWorld = tileCells * s.cellSize;

  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  params.tileWidth = tiled ? tileWorld : (bmax[0] - bmin[0]);
  params.tileHeight = tiled ? tileWorld : (bmax[2] - bmin[2]);
  const unsigned int tileBits = std::min(ilog2(nextPow2(static_cast<unsigned>(tilesX * tilesY))), 14u);
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);

  const int tileTotal = tilesX * tilesY;
  std::vector<TileOutput> outputs(tileTotal);
  const TileJob job{geometry, s, triMinMax, walkable};
  auto runTile = [&](int i) {
    const int tx = i % tilesX, ty = i / tilesX;
    float tmin[3] = {bmin[0], bmin[1], bmin[2]}, tmax[3] = {bmax[0], bmax[1], bmax[2]};
    int cw = gridW, chh = gridH;
    if (tiled) {
      tmin[0] = bmin[0] + tx * tileWorld;
      tmin[2] = bmin[2] + ty * tileWorld;
      tmax[0] = tmin[0] + tileWorld;
      tmax[2] = tmin[2] + tileWorld;
      cw = chh = tileCells;
    }
    outputs[i] = job.run(tx, ty, tmin, tmax, border, cw, chh);
  };
  int threads = s.buildThreads > 0 ? s.buildThreads
                                   : static_cast<int>(std::min(std::thread::hardware_concurrency(), 8u));
  threads = std::clamp(threads, 1, tileTotal);
  if (threads == 1) {
    for (int i = 0; i < tileTotal; ++i) runTile(i);
  } else {
    std::atomic<int> next{0};
    std::vector<std::jthread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (int i = next++; i < tileTotal; i = next++) runTile(i);
      });
    }
  }

  auto freeAll = [&outputs] {
    for (TileOutput& o : outputs) {
      dtFree(o.data);
      o.data = nullptr;
    }
  };
  for (const TileOutput& o : outputs) {
    if (!o.error.empty()) {
      result.error = "navigation build failed: " + o.error;
      freeAll();
      return result;
    }
    if (o.polys > params.maxPolys) {
      result.error = "navigation build failed: a tile has more polygons than fit; use smaller tiles";
      freeAll();
      return result;
    }
  }

  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    freeAll();
    result.error = "cannot set up the navigation mesh";
    return result;
  }
  auto data = std::make_shared<NavMeshData>(mesh, geometry.hash(s), s.agentRadius, s.agentHeight,
                                            s.agentMaxClimb);
  int polys = 0;
  for (TileOutput& o : outputs) {
    if (!o.data) continue;
    if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      freeAll();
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
  result.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return result;
}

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
