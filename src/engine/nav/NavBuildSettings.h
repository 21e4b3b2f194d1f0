#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace pd {

/// How the voxels are grouped into regions before they are traced into polygons.
enum class NavPartition : std::uint8_t { Watershed, Monotone, Layers };

/// Voxel and agent settings for building a navigation mesh (metres, degrees).
struct NavBuildSettings {
  float cellSize = 0.3f;            ///< horizontal voxel size
  float cellHeight = 0.2f;          ///< vertical voxel size
  float agentHeight = 1.8f;         ///< clearance an agent needs under a ceiling
  float agentRadius = 0.5f;         ///< how far the mesh stays from walls
  float agentMaxClimb = 0.4f;       ///< tallest step an agent walks up
  float agentMaxSlope = 45.0f;      ///< steepest walkable slope
  NavPartition partition = NavPartition::Watershed;  ///< region partitioning
  float regionMinSize = 8.0f;       ///< islands smaller than this many cells (squared) are dropped
  float regionMergeSize = 20.0f;    ///< regions smaller than this (squared) merge into neighbours
  float edgeMaxLen = 12.0f;         ///< longest polygon edge along walls
  float edgeMaxError = 1.3f;        ///< how far a traced wall may stray from the voxels
  int vertsPerPoly = 6;             ///< at most 6
  float detailSampleDist = 6.0f;    ///< height detail sampling distance, in cells (< 0.9 turns it off)
  float detailSampleMaxError = 1.0f;  ///< height detail error, in cell heights
  int tileSize = 0;                 ///< cells per tile side; 0 builds one tile for the whole level
  bool clipToBounds = false;        ///< build only inside boundsMin..boundsMax
  glm::vec3 boundsMin{0.0f};        ///< lower corner of the clip box
  glm::vec3 boundsMax{0.0f};        ///< upper corner of the clip box
  int buildThreads = 0;             ///< worker threads for tiled builds; 0 picks from the hardware
};

}  // namespace pd
