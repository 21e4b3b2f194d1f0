#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace pd {

/// Where text sits in its rectangle.
enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A text label drawn with the game's font (DejaVu Sans), aligned in its rectangle and wrapped at its width.
class Text : public Graphic {
  PD_COMPONENT(Text)
 public:
  /// Labels let touches through to the widget below unless told otherwise.
  Text() { raycastTarget = false; }
  /// What it shows (UTF-8; newlines break lines).
  std::string text;
  /// Height of the font in canvas units.
  float fontSize = 24.0f;
  TextAlignment alignment = TextAlignment::UpperLeft;
  /// Breaks lines at spaces to fit the width; off, lines break only at newlines.
  bool wrap = true;

  /// Replaces the text.
  void setText(std::string value) { text = std::move(value); }

  /// Lays the text out in its rectangle at the canvas's scale.
  void draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) override;
};

}  // namespace pd

PD_ENUM(pd::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "LowerLeft", "LowerCenter", "LowerRight");
