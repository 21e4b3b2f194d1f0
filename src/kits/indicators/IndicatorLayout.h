#pragma once
#include "engine/render/CameraView.h"

#include <glm/vec2.hpp>

namespace pd {

/// Where one indicator goes on the screen.
struct IndicatorPlacement {
  bool onScreen = false;      ///< the target is in view: a marker over it, else an arrow at the edge
  glm::vec2 position{0};      ///< screen pixels, y downwards
  float angle = 0;            ///< radians of the arrow's direction on screen, 0 pointing right, y downwards
  float distance = 0;         ///< metres from the camera
};

/// The screen maths of off-screen indicators.
class IndicatorLayout {
 public:
  /// Places an indicator for a world point seen by `view` on a screen of `screen` pixels; arrows keep
  /// `margin` pixels from the edges.
  static IndicatorPlacement place(const CameraView& view, glm::vec2 screen, const glm::vec3& target, float margin);
};

}  // namespace pd
