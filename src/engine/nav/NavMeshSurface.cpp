#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavSystem.h"

namespace pd {

PD_REGISTER(NavMeshSurface) {
  r.field("agentRadius", &NavMeshSurface::agentRadius)
      .field("agentHeight", &NavMeshSurface::agentHeight)
      .field("agentClimb", &NavMeshSurface::agentClimb)
      .field("agentSlope", &NavMeshSurface::agentSlope)
      .field("cellSize", &NavMeshSurface::cellSize)
      .field("cellHeight", &NavMeshSurface::cellHeight)
      .field("tileSize", &NavMeshSurface::tileSize)
      .field("minRegionArea", &NavMeshSurface::minRegionArea)
      .field("layerMask", &NavMeshSurface::layerMask)
      .field("defaultArea", &NavMeshSurface::defaultArea)
      .field("useBounds", &NavMeshSurface::useBounds)
      .field("boundsCenter", &NavMeshSurface::boundsCenter)
      .field("boundsSize", &NavMeshSurface::boundsSize)
      .op("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

NavBuildSettings NavSurfaceFields::settings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentClimb;
  s.agentMaxSlope = agentSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  s.regionMinSize = minRegionArea;
  s.clipToBounds = useBounds;
  s.boundsMin = boundsCenter - boundsSize * 0.5f;
  s.boundsMax = boundsCenter + boundsSize * 0.5f;
  return s;
}

void NavMeshSurface::BuildNavMesh() {
  if (NavSystem* nav = NavSystem::current()) nav->build(this);
}

}  // namespace pd
