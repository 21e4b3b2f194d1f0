#pragma once
#include "engine/render/CameraView.h"
#include "engine/render/Draw2D.h"

#include <glm/vec2.hpp>

#include <vector>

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
  /// Slides an edge arrow of `radius` along its edge until it is off every rectangle of `keepClear` (the
  /// on-screen controls it would sit under), staying `margin` from the screen's ends; the nearer free spot wins.
  /// An arrow with nowhere free to go stays where it was.
  static glm::vec2 clearOf(glm::vec2 position, float radius, const std::vector<Rect2D>& keepClear, glm::vec2 screen,
                           float margin);
  /// Places edge arrows of `radius` in turn, each clear of `keepClear` and of the arrows placed before it, so
  /// arrows that would stack (targets in nearly one direction) line up side by side along their edge.
  static std::vector<glm::vec2> spread(const std::vector<glm::vec2>& arrows, float radius,
                                       const std::vector<Rect2D>& keepClear, glm::vec2 screen, float margin);
};

}  // namespace pd
