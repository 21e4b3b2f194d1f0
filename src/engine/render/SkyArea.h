#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/GroundCover.h"

namespace pd {

/// The part of the screen where the sky can show, as a convex polygon in normalised device coordinates
/// (x and y in -1..1, corners in order round it). The sky is drawn behind everything, so each of its pixels
/// costs a depth test even where the scene covers it; a level ground reaching past the far plane covers
/// the whole lower screen, and leaving that part out of the sky's polygon saves those tests.
struct SkyArea {
  glm::vec2 corners[8];
  int count = 0;  ///< 0: no sky shows at all

  /// The area for a camera on a screen of the given width / height ratio over the frame's grounds.
  static SkyArea of(const CameraView& camera, float aspect, const std::vector<GroundCover>& grounds);

  /// How many window rows, from the bottom of a window `height` pixels high, a ground surely fills nearer
  /// than `within` (and than the far plane and the ground's edge) on every pixel: 0 when none.
  static int groundRows(const CameraView& camera, float aspect, const std::vector<GroundCover>& grounds,
                        float within, int height);
};

}  // namespace pd
