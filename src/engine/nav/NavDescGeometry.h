#pragma once

#include <cstdint>
#include <optional>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace pd {

struct SceneDesc;

/// The navigation input a scene will have once its objects exist, read from its checked description so the
/// mesh can be built on the loading thread: the first active NavMeshSurface and the same static colliders
/// NavSceneGeometry collects from a running scene (active, enabled, solid, not a rigid body's shape).
class NavDescGeometry {
 public:
  /// What the scene's surface asks for.
  struct Surface {
    NavBuildSettings settings;
    std::uint32_t layerMask = 0xffffffffu;
    std::uint8_t area = 0;
  };
  /// The first surface on an active object (templates are inactive); none when the scene has no surface.
  static std::optional<Surface> findSurface(const SceneDesc& scene);
  /// Adds the scene's static colliders on a layer of `layerMask`, with the areas its modifiers give.
  static void collect(const SceneDesc& scene, std::uint32_t layerMask, std::uint8_t defaultArea, NavGeometry& out);
};

}  // namespace pd
