#pragma once

#include <cstdint>

namespace pd {

/// Navigation area indices; bit i of an area mask selects area i.
namespace NavArea {
inline constexpr std::uint8_t Walkable = 0;     ///< ordinary ground (mask 1)
inline constexpr std::uint8_t NotWalkable = 1;  ///< geometry that blocks but is never walked on
inline constexpr std::uint8_t Jump = 2;         ///< first area free for level-specific use
inline constexpr int Count = 16;                ///< areas a mask can address
inline constexpr int AllAreas = -1;             ///< mask selecting every area
}  // namespace NavArea

}  // namespace pd
