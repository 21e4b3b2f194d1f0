#pragma once
#include "engine/core/SceneObject.h"

#include <glm/vec2.hpp>

#include <vector>

namespace pd {

/// The root of an interface: lays its children out in canvas units of a reference resolution, scaled to the
/// screen by blending the width and height ratios (0 follows the width, 1 the height).
class Canvas : public Component {
  PD_COMPONENT(Canvas)
 public:
  /// The screen size the layout was authored for.
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  /// 0 scales with the screen's width, 1 with its height, between blends the two.
  float matchWidthOrHeight = 0.5f;
  /// Canvases with a higher order are drawn later, on top, and take touches first.
  int sortOrder = 0;
  /// Screen pixels along the top that this canvas's strip covers (an ad banner): while it is live, the
  /// canvases drawn under it lay themselves out below the strip, so nothing of theirs hides behind it.
  float reservesTop = 0;

  /// Screen pixels per canvas unit on a screen of this size.
  float scaleFor(glm::vec2 screen) const;

  /// Every live canvas, in the order they went live.
  static const std::vector<Canvas*>& live();

  /// Joins and leaves the list of live canvases.
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace pd
