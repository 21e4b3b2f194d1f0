#pragma once
#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"

#include <glm/vec4.hpp>

namespace pd {

/// A visible widget (text, image): a colour, and whether touches stop at it.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  /// Whether touches landing on it stop here (and go to the widget it belongs to).
  bool raycastTarget = true;

  /// Adds itself to the list inside `rect` (screen pixels), its colour multiplied by `tint` and faded by `alpha`.
  virtual void draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) = 0;
};

/// A widget that colours the graphic on its own object (a button dims when pressed or disabled).
class GraphicTint {
 public:
  virtual ~GraphicTint() = default;
  virtual glm::vec4 tint() const = 0;
};

}  // namespace pd
