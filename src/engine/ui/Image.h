#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace pd {

/// How an image is partly shown by its fill amount.
enum class UiFillMethod { Horizontal, Vertical, Radial360 };

/// An image widget: a sprite from the texture library (or a plain colour when it has none), tinted by its
/// colour and partly shown by its fill amount: from the left or right, the bottom or top, or swept round.
/// The class is named UiImage because the render module's bitmap is pd::Image; scenes and the driver call it
/// "Image".
class UiImage : public Graphic {
 public:
  /// The registered type, named "Image".
  static const ::pd::TypeInfo& staticType();
  const ::pd::TypeInfo& type() const override { return staticType(); }

  /// Texture library name of the picture; empty draws the plain colour.
  std::string sprite;
  /// Shown fraction, 0 to 1.
  float fillAmount = 1.0f;
  /// How the fraction is shown.
  UiFillMethod fillMethod = UiFillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Sweep direction of a radial fill.
  bool fillClockwise = true;

  /// Shows another picture.
  void setSprite(std::string name) { sprite = std::move(name); }
  /// Sets the fill, kept within 0..1.
  void setFillAmount(float amount);
  /// The fill as shown, within 0..1.
  float shownFill() const;

  /// Draws the filled part of the picture.
  void draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) override;
};

}  // namespace pd

PD_ENUM(pd::UiFillMethod, "Horizontal", "Vertical", "Radial360");
