#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"

namespace pd {

/// The outcome of a build: a mesh, or the reason there is none.
struct NavBuildResult {
  std::shared_ptr<NavMeshData> mesh;  ///< null on failure
  std::string error;                  ///< why it failed
  bool fromCache = false;             ///< read from a cache file instead of built
  double milliseconds = 0.0;          ///< wall time the build or load took

  /// True when a mesh was made.
  [[nodiscard]] explicit operator bool() const { return mesh != nullptr; }
};

/// Builds navigation meshes from level geometry with Recast, optionally through a cache file.
class NavMeshBuilder {
 public:
  /// Builds a mesh from the geometry; the walkable triangles decide where agents can go.
  [[nodiscard]] static NavBuildResult build(const NavGeometry& geometry,
                                            const NavBuildSettings& settings);
  /// Loads the cache file of this geometry and settings from `cacheDir`, or builds and writes it.
  [[nodiscard]] static NavBuildResult buildCached(const NavGeometry& geometry,
                                                  const NavBuildSettings& settings,
                                                  const std::filesystem::path& cacheDir);
  /// The cache file name for a key: "navmesh-<16 hex digits>.bin".
  [[nodiscard]] static std::string cacheFileName(std::uint64_t key);
};

}  // namespace pd
