/*
 * Keeps a grid of height samples on a component and serves it as a mesh, as an interpolated
 * surface height and as a revision number. Enabling and disabling move the component in and out of
 * one shared list of live terrains. The revision mixes the grid's shape with an edit counter but
 * not the sample values, so code that writes into heights directly has to call Rebuild() for the
 * change to show.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/render/Primitives.h"

namespace pd {

PD_REGISTER(TerrainRenderer) {
  r.PD_FIELD(TerrainRenderer, columns)
      .PD_FIELD(TerrainRenderer, rows)
      .PD_FIELD(TerrainRenderer, cellSize)
      .PD_FIELD(TerrainRenderer, heights)
      .PD_FIELD(TerrainRenderer, color)
      .PD_FIELD(TerrainRenderer, texture)
      .op("Rebuild", &TerrainRenderer::Rebuild);
}

LiveList<TerrainRenderer>& TerrainRenderer::live() {
  static LiveList<TerrainRenderer> list;
  return list;
}

TerrainRenderer::~TerrainRenderer() { live().remove(slot_); }
void TerrainRenderer::onEnabled() { live().add(this, slot_); }
void TerrainRenderer::onDisabled() { live().remove(slot_); }

MeshData TerrainRenderer::mesh() const { return Primitives::heightfield(heights, columns, rows, cellSize); }

uint64_t TerrainRenderer::revision() const {
  // Authored fields change without a call, so their shape takes part; content edits go through Rebuild().
  return edits_ * 1000003u ^ uint64_t(columns) * 7919u ^ uint64_t(rows) * 104729u ^
         uint64_t(std::hash<float>{}(cellSize)) ^ uint64_t(heights.size()) << 20;
}

float TerrainRenderer::heightAt(float x, float z) const {
  if (columns < 2 || rows < 2 || !(cellSize > 0) || heights.size() < size_t(columns) * size_t(rows)) return 0.0f;
  float fx = x / cellSize, fz = z / cellSize;
  // Written as a negated test so that NaN coordinates, which fail every comparison, also end up at
  // 0.
  if (!(fx >= 0 && fz >= 0 && fx <= float(columns - 1) && fz <= float(rows - 1))) return 0.0f;
  // Stopping at the second last sample keeps c + 1 and r + 1 inside the grid on the far edge: with
  // 5 columns and fx = 4, c is 3 and tx is 1, which gives exactly the last sample.
  int c = std::min(int(fx), columns - 2), r = std::min(int(fz), rows - 2);
  float tx = fx - float(c), tz = fz - float(r);
  auto h = [&](int cc, int rr) { return heights[size_t(rr) * size_t(columns) + size_t(cc)]; };
  float top = h(c, r) + (h(c + 1, r) - h(c, r)) * tx;
  float bottom = h(c, r + 1) + (h(c + 1, r + 1) - h(c, r + 1)) * tx;
  return top + (bottom - top) * tz;
}

void TerrainRenderer::generateHills(int cols, int rowCount, float cell, float amplitude, uint32_t seed) {
  columns = std::max(cols, 2);
  rows = std::max(rowCount, 2);
  cellSize = cell > 0 ? cell : 1.0f;
  heights.assign(size_t(columns) * size_t(rows), 0.0f);
  // A few sine waves with seeded phases and directions: smooth, cheap and the same everywhere.
  float phase[6];
  uint32_t s = seed * 2654435761u + 1u;
  for (float& p : phase) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Gives a phase from 0 to 6.282 radians, just short of a full turn.
    p = float(s % 6283u) / 1000.0f;
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      float x = float(c) * cellSize, z = float(r) * cellSize;
      float v = 0.5f * std::sin(x * 0.031f + phase[0]) * std::cos(z * 0.027f + phase[1]) +
                0.3f * std::sin((x + z) * 0.063f + phase[2]) + 0.2f * std::cos((x - z) * 0.11f + phase[3]) +
                0.1f * std::sin(x * 0.21f + phase[4]) * std::sin(z * 0.19f + phase[5]);
      heights[size_t(r) * size_t(columns) + size_t(c)] = amplitude * (0.5f + 0.5f * v);
    }
  }
  ++edits_;
}

}  // namespace pd
