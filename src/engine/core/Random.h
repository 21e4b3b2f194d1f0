#pragma once
#include <cstdint>

namespace pd {

/// The game's one seeded random generator (xoshiro256**), so seeded runs repeat exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next();
  /// Uniform in [0, 1).
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform float in [min, max].
  float range(float min, float max) { return min + float(unit()) * (max - min); }
  /// Uniform int in [min, max) (min when the range is empty).
  int range(int min, int max);

 private:
  uint64_t s_[4];
};

}  // namespace pd
