#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct dtNavMeshParams;

namespace pd {

/// Checks navigation data from a file before Detour sees it. Detour trusts every count and index in a
/// tile, so a damaged or hostile tile (a cache written by a faulty build, or a shipped mesh) must be
/// refused here, never read. Each check answers why the data is refused, or an empty text when it is sound.
namespace NavTileCheck {

/// Largest tile grid a mesh may ask for: the builder never needs more (its tile bits are capped at 14).
inline constexpr int kMaxTiles = 1 << 14;
/// Largest `maxTiles × maxPolys` (tile and polygon bits together fit a 32-bit reference with salt to spare).
inline constexpr long long kMaxPolyRefs = 1 << 22;

/// The mesh parameters: finite origin and tile size, `maxTiles` and `maxPolys` powers of two within what
/// any level can need, and room for `tileCount` tiles.
[[nodiscard]] std::string params(const dtNavMeshParams& params, std::uint32_t tileCount);

/// One tile's bytes as Detour lays them out: the header's counts against `size`, then every vertex,
/// polygon, link, detail, bounding-tree and connection index in range, numbers finite, areas and flags
/// valid. `data` needs no alignment.
[[nodiscard]] std::string tile(const unsigned char* data, std::size_t size, const dtNavMeshParams& params);

}  // namespace NavTileCheck

}  // namespace pd
