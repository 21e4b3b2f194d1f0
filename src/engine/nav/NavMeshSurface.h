#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAreas.h"
#include "engine/nav/NavBuildSettings.h"

namespace pd {

/// The build settings a surface authors (also read straight from a scene file on the loading thread).
struct NavSurfaceFields {
  float agentRadius = 0.5f;   ///< how far the mesh keeps from walls
  float agentHeight = 2.0f;   ///< clearance under ceilings
  float agentClimb = 0.4f;    ///< tallest step
  float agentSlope = 45.0f;   ///< steepest walkable slope, degrees
  float cellSize = 0.2f;      ///< horizontal voxel size; smaller follows walls closer but builds slower
  float cellHeight = 0.1f;    ///< vertical voxel size
  int tileSize = 128;         ///< cells per tile (tiles build in parallel); 0 builds one tile
  float minRegionArea = 8.0f; ///< islands narrower than this many cells are dropped
  int layerMask = -1;         ///< physics layers whose static colliders count
  int defaultArea = NavArea::Walkable;  ///< area given to the collected geometry
  bool useBounds = false;     ///< build only inside the box below
  glm::vec3 boundsCenter{0.0f};  ///< world centre of the build box
  glm::vec3 boundsSize{0.0f};    ///< full size of the build box

  /// The build settings these fields describe.
  [[nodiscard]] NavBuildSettings settings() const;
};

/// Marks a scene as navigable and says how its mesh is built from the static colliders when the
/// scene loads (or when BuildNavMesh is called after the level changed).
class NavMeshSurface : public Component, public NavSurfaceFields {
  PD_COMPONENT(NavMeshSurface)

 public:
  /// Rebuilds the scene's mesh now; agents keep their destinations.
  void BuildNavMesh();
};

}  // namespace pd
