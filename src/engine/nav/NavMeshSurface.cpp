/*
 * Registers the surface's fields and its build operation, turns the fields into build settings,
 * and passes a rebuild request to the current NavSystem.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Registry.h"
#include "engine/nav/NavSystem.h"

namespace pd {

PD_REGISTER(NavMeshSurface) {
  r.PD_FIELD(NavMeshSurface, agentRadius)
      .PD_FIELD(NavMeshSurface, agentHeight)
      .PD_FIELD(NavMeshSurface, agentClimb)
      .PD_FIELD(NavMeshSurface, agentSlope)
      .PD_FIELD(NavMeshSurface, cellSize)
      .PD_FIELD(NavMeshSurface, cellHeight)
      .PD_FIELD(NavMeshSurface, tileSize)
      .PD_FIELD(NavMeshSurface, minRegionArea)
      .PD_FIELD(NavMeshSurface, layerMask)
      .PD_FIELD(NavMeshSurface, defaultArea)
      .PD_FIELD(NavMeshSurface, useBounds)
      .PD_FIELD(NavMeshSurface, boundsCenter)
      .PD_FIELD(NavMeshSurface, boundsSize)
      .op("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

// layerMask and defaultArea are not carried over, so whoever collects the geometry must read them
// from the fields.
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
  // The box is filled in even when useBounds is off; clipToBounds says whether it counts. A centre
  // of 10 and a size of 4 give 8 to 12.
  s.boundsMin = boundsCenter - boundsSize * 0.5f;
  s.boundsMax = boundsCenter + boundsSize * 0.5f;
  return s;
}

void NavMeshSurface::BuildNavMesh() {
  // Does nothing when there is no current NavSystem.
  if (NavSystem* nav = NavSystem::current()) nav->build(this);
}

}  // namespace pd
