#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"

namespace pd {

/// The shapes the level builder uses.
enum class PrimitiveKind { Box, Sphere, Capsule, Cylinder, Plane };

/// Generators of the low-poly primitive meshes, all centred on the origin and sized to a unit box
/// (capsule: unit diameter and the given height) so one mesh serves every size through scaling.
class Primitives {
 public:
  /// The kind named "box", "sphere", "capsule", "cylinder" or "plane" (any case); empty for other names.
  static std::optional<PrimitiveKind> parse(std::string_view name);
  /// The lower-case name of a kind.
  static std::string_view name(PrimitiveKind kind);

  /// A 1 x 1 x 1 box.
  static MeshData box();
  /// A sphere of diameter 1 with the given number of segments around and rings from pole to pole.
  static MeshData sphere(int segments = 10, int rings = 6);
  /// A capsule of diameter 1 and total height (at least 1) along y.
  static MeshData capsule(float height = 2.0f, int segments = 10, int capRings = 2);
  /// A cylinder of diameter 1 and height 1 along y.
  static MeshData cylinder(int segments = 10);
  /// A 1 x 1 square in the xz plane facing up.
  static MeshData plane();
  /// Terrain from a row-major grid of heights (cols samples along +x, rows along +z, at least 2 x 2), cells of
  /// cellSize, starting at the origin as the physics heightfield does.
  static MeshData heightfield(const std::vector<float>& heights, int cols, int rows, float cellSize);
  /// The mesh of a kind at its default proportions.
  static MeshData make(PrimitiveKind kind);
};

}  // namespace pd
