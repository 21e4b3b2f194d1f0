/*
 * Answers nearest-point and path questions on one mesh through a Detour query object. Each
 * question first loads the area mask and costs into the shared filter. samplePosition() then
 * collects polygons with NearestInSphere, while findPath() snaps both ends to the mesh, finds a
 * chain of polygons and pulls it tight into corners. The filter and buffers are reused even by
 * const methods, so one NavQuery must not serve two threads at once.
 */
#include "engine/nav/NavQuery.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cassert>
#include <cmath>
#include <limits>

namespace pd {
namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;

// Walks every polygon in the search box and keeps the one whose closest point is nearest in
// 3D, so the answer honours a sphere rather than Detour's vertical-first metric.
class NearestInSphere : public dtPolyQuery {
 public:
  // Keeps the centre as a pointer, so the array must outlive the query.
  NearestInSphere(const dtNavMeshQuery& q, const float* centre) : query_(q), centre_(centre) {}
  // Detour may deliver the polygons in several batches, so the best result carries over between
  // calls; use a new object for each search. On a tie the first polygon stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      bool over = false;
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], centre_, closest, &over))) continue;
      const float d = dtVdistSqr(centre_, closest);
      if (d < bestDist) {
        bestDist = d;
        best = refs[i];
        dtVcopy(point, closest);
      }
    }
  }
  // 0 is Detour's null reference and means that nothing was found.
  dtPolyRef best = 0;
  float bestDist = std::numeric_limits<float>::max();
  float point[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  const float* centre_;
};

}  // namespace

float NavPath::length() const {
  float total = 0.0f;
  // Starting at 1 pairs each corner with the one before it; a path of no corners or one has length
  // 0.
  for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

NavQuery::NavQuery(std::shared_ptr<const NavMeshData> mesh, int maxSearchNodes)
    : mesh_(std::move(mesh)), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()) {
  assert(mesh_ && query_);
  [[maybe_unused]] const dtStatus s = query_->init(mesh_->detour(), maxSearchNodes);
  assert(dtStatusSucceed(s));
  areaCost_.fill(1.0f);
  polys_.resize(kMaxPathPolys);
  // Three floats per corner.
  straight_.resize(kMaxCorners * 3);
}

NavQuery::~NavQuery() { dtFreeNavMeshQuery(query_); }

void NavQuery::setAreaCost(int area, float cost) {
  // Costs below 1 are ignored because Detour's search estimates the rest of the way by straight
  // distance, which must not exceed the real cost. A change takes effect when prepareFilter() next
  // runs.
  if (area >= 0 && area < NavArea::Count && cost >= 1.0f) areaCost_[area] = cost;
}

// Detour matches the mask against polygon flags, not area numbers, so it selects areas only where
// a polygon's flags hold 1 << area. Flags have 16 bits; a mask of -1 becomes 0xffff.
void NavQuery::prepareFilter(int areaMask) const {
  filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter_->setExcludeFlags(0);
  for (int i = 0; i < NavArea::Count; ++i) filter_->setAreaCost(i, areaCost_[i]);
}

bool NavQuery::samplePosition(const glm::vec3& point, float maxDistance, int areaMask,
                              NavPoint& out) const {
  // Written as !(x >= 0) so that NaN is refused as well.
  if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance) || !std::isfinite(point.x) ||
      !std::isfinite(point.y) || !std::isfinite(point.z) || (areaMask & 0xffff) == 0) {
    return false;
  }
  prepareFilter(areaMask);
  const float centre[3] = {point.x, point.y, point.z};
  // Polygons are flat up to the detail mesh's error; a small margin catches points lying
  // exactly on the surface.
  const float r = maxDistance + 1e-3f;
  const float half[3] = {r, r, r};
  NearestInSphere nearest(*query_, centre);
  if (dtStatusFailed(query_->queryPolygons(centre, half, filter_.get(), &nearest)) || !nearest.best) {
    return false;
  }
  const float dist = std::sqrt(nearest.bestDist);
  // The search box reaches beyond the sphere at its corners. With maxDistance 1, a point off by
  // 0.9 on each axis is inside the box but about 1.56 away, so it is refused.
  if (dist > r) return false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // The unchecked lookup is enough because the reference has just come from this mesh.
  mesh_->detour()->getTileAndPolyByRefUnsafe(nearest.best, &tile, &poly);
  out.position = {nearest.point[0], nearest.point[1], nearest.point[2]};
  // Hides the margin from the caller: a distance of 1.0005 with maxDistance 1 is reported as 1.
  out.distance = std::min(dist, maxDistance);
  out.area = poly->getArea();
  out.polygon = nearest.best;
  return true;
}

NavPath NavQuery::findPath(const glm::vec3& start, const glm::vec3& end, int areaMask) const {
  NavPath path;
  findPath(start, end, areaMask, path);
  return path;
}

NavPathStatus NavQuery::findPath(const glm::vec3& start, const glm::vec3& end, int areaMask,
                                 NavPath& out) const {
  // Clearing first means that each early return leaves an invalid path without old corners, while
  // the vector keeps its capacity.
  out.corners.clear();
  out.status = NavPathStatus::Invalid;
  prepareFilter(areaMask);
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {end.x, end.y, end.z};
  const float half[3] = {kEndpointSearch.x, kEndpointSearch.y, kEndpointSearch.z};
  dtPolyRef startRef = 0, endRef = 0;
  float sp[3], ep[3];
  // findNearestPoly succeeds even when the box holds no polygon, so the reference must be tested
  // too. A mask of 0 ends here, since no polygon passes the filter.
  if (dtStatusFailed(query_->findNearestPoly(s, half, filter_.get(), &startRef, sp)) || !startRef ||
      dtStatusFailed(query_->findNearestPoly(e, half, filter_.get(), &endRef, ep)) || !endRef) {
    return out.status;
  }
  int npolys = 0;
  const dtStatus st = query_->findPath(startRef, endRef, sp, ep, filter_.get(), polys_.data(),
                                       &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return out.status;
  // A route that is blocked, or longer than kMaxPathPolys, stops at another polygon than endRef
  // and counts as partial.
  bool partial = polys_[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (polys_[npolys - 1] != endRef) {
    // Aim at the point of the last reached polygon nearest the requested end.
    float clamped[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys_[npolys - 1], ep, clamped, nullptr))) {
      dtVcopy(ep, clamped);
    }
  }
  int ncorners = 0;
  const dtStatus ss = query_->findStraightPath(sp, ep, polys_.data(), npolys, straight_.data(),
                                               nullptr, nullptr, &ncorners, kMaxCorners);
  if (dtStatusFailed(ss) || ncorners == 0) return out.status;
  // More than kMaxCorners corners are cut off, so the last one kept may not be the end.
  if (dtStatusDetail(ss, DT_BUFFER_TOO_SMALL)) partial = true;
  out.corners.reserve(ncorners);
  for (int i = 0; i < ncorners; ++i) {
    out.corners.emplace_back(straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]);
  }
  out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return out.status;
}

}  // namespace pd
