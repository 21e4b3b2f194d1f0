#pragma once
#include <cstdint>

namespace pd {

/// Physics layers the character kit gives meaning to.
struct KitLayers {
  /// Hit zones of characters (enemies' body parts); shots there reach their hit receivers.
  static constexpr int kCharacter = 13;
  /// The player's own capsule.
  static constexpr int kPlayer = 8;
  /// Every layer but these two: what shields a blast and what a shot can stop on besides characters.
  static constexpr uint32_t kGeometryMask = ~((1u << kCharacter) | (1u << kPlayer));
};

}  // namespace pd
