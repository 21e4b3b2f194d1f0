#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/LiveList.h"
#include "engine/render/MeshData.h"

namespace pd {

/// Draws heightfield terrain at its object: columns x rows samples cellSize apart, row by row from the
/// object's origin along +x and +z (the same layout as the heightfield collider, so both can share data).
class TerrainRenderer : public Component {
  PD_COMPONENT(TerrainRenderer)
 public:
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  std::vector<float> heights;
  glm::vec4 color{0.45f, 0.58f, 0.32f, 1.0f};
  std::string texture;

  ~TerrainRenderer() override;
  void onEnabled() override;
  void onDisabled() override;

  /// The mesh of the current samples (empty when they do not make a grid).
  MeshData mesh() const;
  /// Changes whenever the samples do, so the GPU copy can follow.
  uint64_t revision() const;
  /// Height of the surface above the object's origin at a local x, z (bilinear; 0 outside the grid).
  float heightAt(float x, float z) const;
  /// Fills heights with rolling hills up to amplitude metres, the same for the same seed.
  void generateHills(int cols, int rowCount, float cell, float amplitude, uint32_t seed);

  /// Binding form: take new samples from code and redraw.
  void Rebuild() { ++edits_; }
  /// The live terrains.
  static const std::vector<TerrainRenderer*>& all() { return live().items(); }

 private:
  static LiveList<TerrainRenderer>& live();
  int32_t slot_ = -1;
  uint64_t edits_ = 0;
};

}  // namespace pd
