#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace pd {

/// A built navigation mesh (one or many tiles) with what it was built for.
class NavMeshData {
 public:
  /// Takes ownership of a Detour mesh whose tiles own their data.
  NavMeshData(dtNavMesh* mesh, std::uint64_t key, float agentRadius, float agentHeight,
              float agentMaxClimb);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  /// The Detour mesh, for queries and crowds.
  [[nodiscard]] dtNavMesh* detour() const { return mesh_; }
  /// The cache key of the geometry and settings it was built from.
  [[nodiscard]] std::uint64_t key() const { return key_; }
  /// Agent radius the mesh keeps away from walls.
  [[nodiscard]] float agentRadius() const { return agentRadius_; }
  /// Agent height the mesh was built for.
  [[nodiscard]] float agentHeight() const { return agentHeight_; }
  /// Step height the mesh was built for.
  [[nodiscard]] float agentMaxClimb() const { return agentMaxClimb_; }
  /// Number of tiles holding polygons.
  [[nodiscard]] int tileCount() const;
  /// Number of polygons over all tiles.
  [[nodiscard]] int polygonCount() const;
  /// Number of height-detail triangles over all tiles (the finer triangulation of the polygons).
  [[nodiscard]] int detailTriangleCount() const;
  /// Lower corner of the bounds of all tiles.
  [[nodiscard]] glm::vec3 boundsMin() const;
  /// Upper corner of the bounds of all tiles.
  [[nodiscard]] glm::vec3 boundsMax() const;

  /// Writes the mesh to `path` (through a temporary file, so a crash never leaves half a file).
  [[nodiscard]] bool save(const std::filesystem::path& path, std::string* error = nullptr) const;
  /// Reads a mesh written by save(); refused when the file is missing (`missing()`), damaged or has another key.
  [[nodiscard]] static Result<std::shared_ptr<NavMeshData>> load(const std::filesystem::path& path,
                                                                 std::uint64_t expectedKey);
  /// Reads a mesh from the bytes of a file written by save().
  [[nodiscard]] static Result<std::shared_ptr<NavMeshData>> fromBytes(std::vector<unsigned char> bytes,
                                                                      std::uint64_t expectedKey);
  /// The checksum save() ends a file with, over every byte before it.
  [[nodiscard]] static std::uint64_t checksum(const unsigned char* bytes, std::size_t size);
  /// load() for a cache or a shipped mesh: a file that exists but is refused is logged once (the caller
  /// then builds the mesh from the scene); a missing file is silent.
  [[nodiscard]] static std::shared_ptr<NavMeshData> loadOrWarn(const std::filesystem::path& path,
                                                               std::uint64_t expectedKey);

 private:
  dtNavMesh* mesh_;
  std::uint64_t key_;
  float agentRadius_;
  float agentHeight_;
  float agentMaxClimb_;
};

}  // namespace pd
